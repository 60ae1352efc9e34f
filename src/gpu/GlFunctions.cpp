#include "GlFunctions.h"

#include "GlContext.h"

std::string ResolveGlFunctions(const GlContext &context, GlFunctions &gl)
{
#define TEXELVUE_GL_RESOLVE(type, name)                                                                           \
    gl.name = reinterpret_cast<type>(context.Resolve("gl" #name));                                                \
    if (!gl.name)                                                                                                 \
        return "gl" #name;
    TEXELVUE_GL_FUNCTIONS(TEXELVUE_GL_RESOLVE)
#undef TEXELVUE_GL_RESOLVE
    return {};
}
