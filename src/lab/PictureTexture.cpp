#include "PictureTexture.h"

#include "Graph3d.h"
#include "UnitOfTexture.h"

TPictureTexture::TPictureTexture(TDraw3D *view, TFormOfTexture *textureWindow)
    : QObject(textureWindow)
    , View(view)
    , TextureWindow(textureWindow)
{
    connect(TextureWindow, &TFormOfTexture::textureReplacing, this, [this] {
        if (Kept || !View->PassComplete)
            return;
        Kept = std::make_shared<const Bitmap>(TextureWindow->Texture);
        emit leftTextureWindow();
    });
    // A complete pass draws with the texture window's texture.
    connect(View, &TDraw3D::rendered, this, [this] {
        if (View->PassComplete)
            Kept.reset();
    });
}

const Bitmap &TPictureTexture::Texture() const
{
    return Kept ? *Kept : TextureWindow->Texture;
}
