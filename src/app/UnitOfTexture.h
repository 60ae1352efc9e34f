#pragma once

#include "Bitmap.h"

#include <QWidget>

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

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool SizedToFrame = false; // the outer size is set once the frame is known
};

extern TFormOfTexture *FormOfTexture;
