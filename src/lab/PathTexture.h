#pragma once

#include "PathFile.h"

class TControl_Panel;
class TFormOfTexture;

// A path shows one texture, its first keyframe's (a file or a test pattern;
// a path made of views of a texture that no file holds shows the texture in
// the window). Puts that texture into the texture window when the window
// holds another, as opening the path does, so that playing and exporting
// show the path's texture whatever was loaded since. Throws TexelError,
// having changed nothing, when its file cannot be loaded.
void ShowPathTexture(const SavedPath &path, TFormOfTexture *textureWindow, TControl_Panel *panel);
