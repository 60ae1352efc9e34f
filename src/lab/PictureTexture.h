#pragma once

#include "Bitmap.h"

#include <QObject>

#include <memory>

class TDraw3D;
class TFormOfTexture;

// The texture of the picture on show. A new texture (a load, a test pattern,
// the default texture's arrival) goes into the texture window at once, but
// the view keeps the picture drawn with the old one until it is rendered
// again: until then the old texture is kept here, so that what describes a
// pixel (the inspector's texel and colour, the lab's figures, the scene
// window) describes the picture on screen, and the texture window draws no
// marks of that picture over a texture it was not drawn with.
class TPictureTexture : public QObject {
    Q_OBJECT

public:
    TPictureTexture(TDraw3D *view, TFormOfTexture *textureWindow);

    // The texture the picture on show was drawn with.
    const Bitmap &Texture() const;
    // True while the texture window shows that texture.
    bool InTextureWindow() const { return !Kept; }

signals:
    // The texture window's texture is no longer the picture's.
    void leftTextureWindow();

private:
    TDraw3D *View;
    TFormOfTexture *TextureWindow;
    std::shared_ptr<const Bitmap> Kept; // the picture's texture while the window shows another
};
