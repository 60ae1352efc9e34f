// The view drawn by OpenGL's own rasteriser and texture filters, for the
// comparison with the definitions. What the picture's pixels are:
// docs/definitions.md, "The GPU side".
#include "GpuRenderer.h"

#include "Errors.h"
#include "GlContext.h"
#include "GlFunctions.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {
// The rings of blocks around the square's 3 x 3 tiles that the repeated
// plane is drawn with: 3^8 = 6561 tiles across, 131,220 world units; its
// outer blocks 729 tiles wide, where a float still resolves a 256-texel
// texture to 1/64 of a texel.
constexpr int RepeatRings = 7;

constexpr char VertexEs[] = "#version 300 es\n";
constexpr char VertexCore[] = "#version 330 core\n";
constexpr char VertexBody[] = R"(in vec4 position;
in vec2 texel;
out vec2 point;
void main()
{
    point = texel;
    gl_Position = position;
}
)";
constexpr char FragmentBody[] = R"(precision highp float;
uniform highp sampler2D picture;
uniform float bias;
in highp vec2 point;
out highp vec4 colour;
void main()
{
    colour = texture(picture, point, bias);
}
)";

[[noreturn]] void Fail(const std::string &what) { throw TexelError("OpenGL: " + what); }

std::string Hex(unsigned value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%04x", value);
    return text;
}

// The texture's bytes as OpenGL takes them: rows top first, red, green,
// blue, alpha 255, no padding.
std::vector<std::uint8_t> RgbaOf(const Bitmap &texture)
{
    std::vector<std::uint8_t> texels(std::size_t(texture.Width()) * texture.Height() * 4);
    std::uint8_t *to = texels.data();
    for (int row = 0; row < texture.Height(); ++row) {
        const std::uint8_t *from = texture.ScanLine(row);
        for (int column = 0; column < texture.Width(); ++column, from += 3, to += 4) {
            to[0] = from[2];
            to[1] = from[1];
            to[2] = from[0];
            to[3] = 255;
        }
    }
    return texels;
}

// What the uploaded texture holds beside level 0.
enum class Levels { None, Generated, Texelvue };
} // namespace

bool GpuDraws(SamplingMode mode) { return ModeRow(mode).OpenGLFilter; }

std::string GpuModeNames() { return ModeNamesWhere(&SamplingModeRow::OpenGLFilter); }

struct GpuRenderer::Parts {
    std::unique_ptr<GlContext> Context;
    GlFunctions Gl;
    GLuint Program = 0, VertexArray = 0, Buffer = 0, Texture = 0, Framebuffer = 0, Colour = 0;
    GLint Bias = -1;
    int FramebufferWidth = 0, FramebufferHeight = 0;
    bool FramebufferSrgb = false;
    // The texture as uploaded: its bytes, its light and its levels.
    Bitmap Uploaded;
    bool UploadedLinear = false;
    Levels UploadedLevels = Levels::None;
    MipPyramid Pyramid;
    GLint MaxTextureSize = 0, MaxRenderbufferSize = 0;
    float MaxAnisotropy = 0, MaxLodBias = 0;

    bool HasExtension(const char *name) const;
    GLuint Compile(GLenum kind, const char *body) const;
    void MakeProgram();
    void CheckError(const char *step) const;
    void MakeFramebuffer(int width, int height, bool srgb);
    void Upload(const Bitmap &texture, bool linear, Levels levels);
    void UploadTexelvuePyramid(const Bitmap &texture, bool linear, GLenum format);
    void SetFilter(const SamplingOptions &options);
    void Draw(const ViewState &view, bool repeat);
    void ReadBack(Bitmap &image) const;
};

bool GpuRenderer::Parts::HasExtension(const char *name) const
{
    GLint count = 0;
    Gl.GetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint index = 0; index < count; ++index) {
        const auto extension = reinterpret_cast<const char *>(Gl.GetStringi(GL_EXTENSIONS, GLuint(index)));
        if (extension && std::string(extension) == name)
            return true;
    }
    return false;
}

GLuint GpuRenderer::Parts::Compile(GLenum kind, const char *body) const
{
    const std::string source = std::string(Context->IsEs() ? VertexEs : VertexCore) + body;
    const char *text = source.c_str();
    const GLuint shader = Gl.CreateShader(kind);
    Gl.ShaderSource(shader, 1, &text, nullptr);
    Gl.CompileShader(shader);
    GLint compiled = 0;
    Gl.GetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (!compiled) {
        char log[1024] = {};
        Gl.GetShaderInfoLog(shader, sizeof log, nullptr, log);
        Gl.DeleteShader(shader);
        Fail(std::string("a shader does not compile: ") + log);
    }
    return shader;
}

void GpuRenderer::Parts::MakeProgram()
{
    const GLuint vertex = Compile(GL_VERTEX_SHADER, VertexBody);
    const GLuint fragment = Compile(GL_FRAGMENT_SHADER, FragmentBody);
    Program = Gl.CreateProgram();
    Gl.AttachShader(Program, vertex);
    Gl.AttachShader(Program, fragment);
    Gl.BindAttribLocation(Program, 0, "position");
    Gl.BindAttribLocation(Program, 1, "texel");
    Gl.LinkProgram(Program);
    Gl.DeleteShader(vertex);
    Gl.DeleteShader(fragment);
    GLint linked = 0;
    Gl.GetProgramiv(Program, GL_LINK_STATUS, &linked);
    if (!linked) {
        char log[1024] = {};
        Gl.GetProgramInfoLog(Program, sizeof log, nullptr, log);
        Fail(std::string("the shaders do not link: ") + log);
    }
    Gl.UseProgram(Program);
    Gl.Uniform1i(Gl.GetUniformLocation(Program, "picture"), 0);
    Bias = Gl.GetUniformLocation(Program, "bias");

    Gl.GenVertexArrays(1, &VertexArray);
    Gl.BindVertexArray(VertexArray);
    Gl.GenBuffers(1, &Buffer);
    Gl.BindBuffer(GL_ARRAY_BUFFER, Buffer);
    Gl.VertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    Gl.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                           reinterpret_cast<const void *>(4 * sizeof(float)));
    Gl.EnableVertexAttribArray(0);
    Gl.EnableVertexAttribArray(1);
    Gl.GenTextures(1, &Texture);
    Gl.ActiveTexture(GL_TEXTURE0);
    Gl.BindTexture(GL_TEXTURE_2D, Texture);
    Gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    Gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    Gl.Disable(GL_DEPTH_TEST);
    Gl.Disable(GL_BLEND);
    Gl.Disable(GL_DITHER);
    CheckError("the program's set-up");
}

void GpuRenderer::Parts::CheckError(const char *step) const
{
    const GLenum error = Gl.GetError();
    if (error != GL_NO_ERROR)
        Fail(std::string(step) + " failed (error " + Hex(error) + ")");
}

// A framebuffer object of the picture's size, 8 bits a channel, sRGB for
// linear light: OpenGL then encodes the filtered light as it writes, and
// reading it back gives the encoded bytes.
void GpuRenderer::Parts::MakeFramebuffer(int width, int height, bool srgb)
{
    if (width > MaxRenderbufferSize || height > MaxRenderbufferSize)
        Fail("a picture of " + std::to_string(width) + " x " + std::to_string(height) +
             " pixels is beyond this driver's " + std::to_string(MaxRenderbufferSize) + " a side");
    if (Framebuffer == 0) {
        Gl.GenFramebuffers(1, &Framebuffer);
        Gl.GenRenderbuffers(1, &Colour);
    }
    Gl.BindFramebuffer(GL_FRAMEBUFFER, Framebuffer);
    if (width != FramebufferWidth || height != FramebufferHeight || srgb != FramebufferSrgb) {
        Gl.BindRenderbuffer(GL_RENDERBUFFER, Colour);
        Gl.RenderbufferStorage(GL_RENDERBUFFER, srgb ? GL_SRGB8_ALPHA8 : GL_RGBA8, width, height);
        Gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, Colour);
        const GLenum status = Gl.CheckFramebufferStatus(GL_FRAMEBUFFER);
        if (status != GL_FRAMEBUFFER_COMPLETE)
            Fail("the framebuffer object is incomplete (" + Hex(status) + ")");
        FramebufferWidth = width;
        FramebufferHeight = height;
        FramebufferSrgb = srgb;
    }
    // Desktop OpenGL encodes into an sRGB framebuffer only when asked; ES
    // always does.
    if (!Context->IsEs()) {
        if (srgb)
            Gl.Enable(GlFramebufferSrgb);
        else
            Gl.Disable(GlFramebufferSrgb);
    }
    CheckError("the framebuffer object");
}

// Texelvue's pyramid level by level: only where its levels, halved rounding
// up, have the sizes that OpenGL's, halved rounding down, must have.
void GpuRenderer::Parts::UploadTexelvuePyramid(const Bitmap &texture, bool linear, GLenum format)
{
    Pyramid.Build(texture, linear);
    for (int level = 1; level < Pyramid.Levels(); ++level) {
        const int width = std::max(1, texture.Width() >> level), height = std::max(1, texture.Height() >> level);
        const Bitmap &ours = Pyramid.At(level);
        if (ours.Width() != width || ours.Height() != height)
            throw TexelError("Texelvue's pyramid of a " + std::to_string(texture.Width()) + " x " +
                             std::to_string(texture.Height()) + " texture has a level of " +
                             std::to_string(ours.Width()) + " x " + std::to_string(ours.Height()) +
                             " texels where OpenGL's has " + std::to_string(width) + " x " +
                             std::to_string(height) + " (OpenGL halves rounding down): use the driver's pyramid");
    }
    if (std::max(texture.Width(), texture.Height()) >> (Pyramid.Levels() - 1) != 1)
        throw TexelError("Texelvue's pyramid has more levels than OpenGL's: use the driver's pyramid");
    for (int level = 1; level < Pyramid.Levels(); ++level) {
        const Bitmap &ours = Pyramid.At(level);
        Gl.TexImage2D(GL_TEXTURE_2D, level, GLint(format), ours.Width(), ours.Height(), 0, GL_RGBA,
                      GL_UNSIGNED_BYTE, RgbaOf(ours).data());
    }
    Gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, Pyramid.TopLevel());
}

void GpuRenderer::Parts::Upload(const Bitmap &texture, bool linear, Levels levels)
{
    const bool same = UploadedLinear == linear && Uploaded == texture;
    if (same && (levels == Levels::None || levels == UploadedLevels))
        return;
    if (texture.Width() > MaxTextureSize || texture.Height() > MaxTextureSize)
        Fail("a texture of " + std::to_string(texture.Width()) + " x " + std::to_string(texture.Height()) +
             " texels is beyond this driver's " + std::to_string(MaxTextureSize) + " a side");
    Uploaded = Bitmap();
    // A texture object anew, so that no level of an earlier upload remains.
    Gl.DeleteTextures(1, &Texture);
    Gl.GenTextures(1, &Texture);
    Gl.BindTexture(GL_TEXTURE_2D, Texture);
    // sRGB8 with alpha: ES 3.0 makes mipmaps only of colour-renderable
    // formats, which plain SRGB8 is not there; the alpha is 1 everywhere.
    const GLenum format = linear ? GL_SRGB8_ALPHA8 : GL_RGBA8;
    Gl.TexImage2D(GL_TEXTURE_2D, 0, GLint(format), texture.Width(), texture.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                  RgbaOf(texture).data());
    if (levels == Levels::Generated)
        Gl.GenerateMipmap(GL_TEXTURE_2D);
    else if (levels == Levels::Texelvue)
        UploadTexelvuePyramid(texture, linear, format);
    else
        Gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    CheckError("the texture's upload");
    Uploaded = texture;
    UploadedLinear = linear;
    UploadedLevels = levels;
}

void GpuRenderer::Parts::SetFilter(const SamplingOptions &options)
{
    GLint minify = GL_LINEAR, magnify = GL_LINEAR;
    if (options.Mode == SamplingMode::Nearest)
        minify = magnify = GL_NEAREST;
    else if (options.Mode != SamplingMode::Bilinear)
        minify = GL_LINEAR_MIPMAP_LINEAR;
    Gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minify);
    Gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magnify);
    const GLint wrap = options.Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    Gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    Gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    if (options.Mode == SamplingMode::Anisotropic && MaxAnisotropy == 0)
        Fail("this driver has no anisotropic filtering (GL_EXT_texture_filter_anisotropic)");
    if (MaxAnisotropy > 0) {
        const float cap = options.Mode == SamplingMode::Anisotropic ? float(options.MaxAniso) : 1.0f;
        Gl.TexParameterf(GL_TEXTURE_2D, GlTextureMaxAnisotropy, std::min(cap, MaxAnisotropy));
    }
    // The bias as the shader's bias argument, the term that OpenGL adds to
    // the texture object's GL_TEXTURE_LOD_BIAS (which ES lacks) before it
    // clamps the sum to its bound: the same level of detail.
    Gl.Uniform1f(Bias, UsesLodBias(options.Mode) ? float(options.LodBias) : 0.0f);
    CheckError("the filter's settings");
}

namespace {
// A quad of the plane as two triangles in clip coordinates: each corner's
// pixel position times its depth along the view (w = depth), so that OpenGL
// interpolates the texture in perspective and clips what lies behind the eye.
// Column c's centre in OpenGL's window is x = c + 1/2 and row r's (counted
// from the top) y = H - r - 1/2: the corner's column and row as the
// definitions project them (affine's formulas), each moved by that half
// pixel. The world box x1..x2, y1..y2 takes the texture coordinates 0..s
// across and 0..t down; corners 1, 2, 3 and 1, 3, 4, as affine splits the square.
void AddQuad(std::vector<float> &vertices, const ViewState &view, const double box[4], double s, double t)
{
    const double width = view.Image.Width(), height = view.Image.Height();
    const double corners[4][4] = {
        {box[0], box[2], 0, 0}, {box[1], box[2], s, 0}, {box[1], box[3], s, t}, {box[0], box[3], 0, t}};
    for (const int k : {0, 1, 2, 0, 2, 3}) {
        const double *corner = corners[k];
        const Vector d{view.Eye.x - corner[0], view.Eye.y - corner[1], view.Eye.z};
        const double depth = d.x * view.ViewDir.x + d.y * view.ViewDir.y + d.z * view.ViewDir.z;
        const double across = d.x * view.AxisU.x + d.y * view.AxisU.y + d.z * view.AxisU.z;
        const double up = d.x * view.AxisV.x + d.y * view.AxisV.y + d.z * view.AxisV.z;
        vertices.insert(vertices.end(),
                        {float(2 * (across * view.ScaleX + (view.ShiftX + 0.5) * depth) / width - depth),
                         float(2 * ((height - 0.5 - view.ShiftY) * depth - up * view.ScaleY) / height - depth), 0.0f,
                         float(depth), float(corner[2]), float(corner[3])});
    }
}

// The quads of the repeated plane: the 3 x 3 tiles around the square, then
// RepeatRings rings, each of the 8 blocks around what is drawn, every block
// as wide as all before it. As the texture repeats with the period 1, every
// block's texture coordinates start at 0: a float then resolves a point of
// the plane as finely as a block's own size allows, not the whole plane's.
void AddRepeatedPlane(std::vector<float> &vertices, const ViewState &view)
{
    const double periodX = view.TexX2 - view.TexX1, periodY = view.TexY2 - view.TexY1;
    double size = 3; // tiles a block, the centre block's first
    double x0 = view.TexX1 - periodX, y0 = view.TexY1 - periodY;
    const double centre[4] = {x0, x0 + 3 * periodX, y0, y0 + 3 * periodY};
    AddQuad(vertices, view, centre, 3, 3);
    for (int ring = 0; ring < RepeatRings; ++ring) {
        const double stepX = size * periodX, stepY = size * periodY;
        for (int i = -1; i <= 1; ++i)
            for (int j = -1; j <= 1; ++j) {
                if (i == 0 && j == 0)
                    continue;
                const double box[4] = {x0 + i * stepX, x0 + (i + 1) * stepX, y0 + j * stepY, y0 + (j + 1) * stepY};
                AddQuad(vertices, view, box, size, size);
            }
        x0 -= stepX;
        y0 -= stepY;
        size *= 3;
    }
}

} // namespace

void GpuRenderer::Parts::Draw(const ViewState &view, bool repeat)
{
    std::vector<float> vertices;
    if (repeat) {
        AddRepeatedPlane(vertices, view);
    } else {
        const double square[4] = {view.TexX1, view.TexX2, view.TexY1, view.TexY2};
        AddQuad(vertices, view, square, 1, 1);
    }
    Gl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(float)), vertices.data(), GL_STREAM_DRAW);
    Gl.Viewport(0, 0, view.Image.Width(), view.Image.Height());
    Gl.ClearColor(1, 1, 1, 1);
    Gl.Clear(GL_COLOR_BUFFER_BIT);
    Gl.DrawArrays(GL_TRIANGLES, 0, GLsizei(vertices.size() / 6));
    CheckError("the drawing");
}

// OpenGL's rows come bottom first: row r of the picture is OpenGL's row
// H - 1 - r.
void GpuRenderer::Parts::ReadBack(Bitmap &image) const
{
    const int width = image.Width(), height = image.Height();
    std::vector<std::uint8_t> pixels(std::size_t(width) * height * 4);
    Gl.ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    CheckError("the reading back");
    for (int row = 0; row < height; ++row) {
        const std::uint8_t *from = pixels.data() + std::size_t(height - 1 - row) * width * 4;
        std::uint8_t *to = image.ScanLine(row);
        for (int column = 0; column < width; ++column, from += 4, to += 3) {
            to[0] = from[2];
            to[1] = from[1];
            to[2] = from[0];
        }
    }
}

GpuRenderer::GpuRenderer(std::unique_ptr<GlContext> context)
    : P(std::make_unique<Parts>())
{
    P->Context = std::move(context);
    const std::string missing = ResolveGlFunctions(*P->Context, P->Gl);
    if (!missing.empty())
        Fail("the context has no " + missing);
    const GlFunctions &gl = P->Gl;
    gl.GetIntegerv(GL_MAX_TEXTURE_SIZE, &P->MaxTextureSize);
    gl.GetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &P->MaxRenderbufferSize);
    if (P->HasExtension("GL_EXT_texture_filter_anisotropic") || P->HasExtension("GL_ARB_texture_filter_anisotropic"))
        gl.GetFloatv(GlMaxTextureMaxAnisotropy, &P->MaxAnisotropy);
    gl.GetFloatv(GlMaxTextureLodBias, &P->MaxLodBias);
    gl.GetError(); // ES has no GL_MAX_TEXTURE_LOD_BIAS of its own: no bound known there
    P->MakeProgram();
}

GpuRenderer::~GpuRenderer()
{
    const GlFunctions &gl = P->Gl;
    if (gl.DeleteProgram) {
        gl.DeleteTextures(1, &P->Texture);
        gl.DeleteFramebuffers(1, &P->Framebuffer);
        gl.DeleteRenderbuffers(1, &P->Colour);
        gl.DeleteBuffers(1, &P->Buffer);
        gl.DeleteVertexArrays(1, &P->VertexArray);
        gl.DeleteProgram(P->Program);
    }
}

void GpuRenderer::Render(ViewState &view, const Bitmap *texture, const SamplingOptions &options, GpuPyramid pyramid)
{
    if (!GpuDraws(options.Mode))
        throw TexelError("OpenGL draws " + GpuModeNames() + ", not " + std::string(SamplingModeName(options.Mode)));
    view.PreparePass();
    if (!texture || texture->IsEmpty())
        return;
    const bool mipmapped = ModeRow(options.Mode).ReadsPyramid;
    const Levels levels = !mipmapped ? Levels::None
                                     : (pyramid == GpuPyramid::Texelvue ? Levels::Texelvue : Levels::Generated);
    P->MakeFramebuffer(view.Image.Width(), view.Image.Height(), options.LinearLight);
    P->Upload(*texture, options.LinearLight, levels);
    P->SetFilter(options);
    P->Draw(view, options.Repeat);
    P->ReadBack(view.Image);
}

std::string GpuRenderer::Renderer() const
{
    const auto text = reinterpret_cast<const char *>(P->Gl.GetString(GL_RENDERER));
    return text ? text : "unknown";
}

std::string GpuRenderer::Version() const
{
    const auto text = reinterpret_cast<const char *>(P->Gl.GetString(GL_VERSION));
    return text ? text : "unknown";
}

std::string GpuRenderer::Kind() const { return P->Context->Kind(); }
float GpuRenderer::MaxAnisotropy() const { return P->MaxAnisotropy; }
float GpuRenderer::MaxLodBias() const { return P->MaxLodBias; }

GpuMade MakeHeadlessGpu()
{
    GlContextMade made = MakeEglContext();
    if (!made.Context)
        return {nullptr, "No OpenGL context: " + made.Failure};
    return {std::make_unique<GpuRenderer>(std::move(made.Context)), {}};
}
