#pragma once

#include "Bitmap.h"
#include "PixelMapping.h"

#include <QPoint>
#include <QWidget>

#include <optional>
#include <vector>

class QAction;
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
    void SetTexture(Bitmap texture);

    Bitmap Texture; // what the render pass samples; empty until a load succeeds

    QScrollArea *Scroller = nullptr;
    TImageView *ImageView = nullptr;

    // Teaching aids, drawn over the texture and never into it: the texel that
    // the view pixel under the pointer shows, and the outline of the part of
    // the texture that the last view showed (texel units).
    void MarkTexel(std::optional<QPoint> texel);
    void SetFootprint(std::vector<TexturePoint> footprint);
    std::optional<QPoint> MarkedTexel;
    std::vector<TexturePoint> Footprint;
    QAction *ShowFootprintAction = nullptr; // "Show view footprint", a check item of the context menu

protected:
    void showEvent(QShowEvent *event) override;

private:
    void PaintAids(QPainter &painter) const;

    bool SizedToFrame = false; // the outer size is set once the frame is known
};

extern TFormOfTexture *FormOfTexture;
