#pragma once

#include "Bitmap.h"
#include "TestPattern.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QPainter;
class QScrollArea;
class TImageView;

// The texture window: shows the loaded texture unscaled; a texture larger than
// the window scrolls, the window keeps its size. Hidden until the first load;
// closing it only hides it.
class TFormOfTexture : public QWidget {
    Q_OBJECT

public:
    explicit TFormOfTexture(QWidget *parent = nullptr);

    // Replaces the texture; the image control takes its size when it is not empty.
    // The new texture is no test pattern until TexturePattern says so.
    void SetTexture(Bitmap texture);

    Bitmap Texture; // what the render pass samples; empty until a load succeeds
    QString TextureFile; // the file it was loaded from, as the dialog gave it; empty until then
    std::optional<TestPattern> TexturePattern; // the test pattern the texture was made as, if it was

    QScrollArea *Scroller = nullptr;
    TImageView *ImageView = nullptr;

    // Drawings over the texture, never into it, in texel units (one unit a
    // texel, the texture's top-left corner at 0, 0), painted in the order they
    // were added. RefreshOverlays repaints them after their data changed.
    using Overlay = std::function<void(QPainter &)>;
    void AddOverlay(Overlay overlay);
    void RefreshOverlays();

signals:
    // SetTexture is about to replace the texture: Texture is still the old one.
    void textureReplacing();

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool SizedToFrame = false; // the outer size is set once the frame is known
};

extern TFormOfTexture *FormOfTexture;
