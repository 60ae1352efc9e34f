#pragma once

#include "Bitmap.h"

#include <QObject>
#include <QSize>
#include <QString>

#include <optional>

class QAction;
class TDraw3D;
class TFormOfTexture;
class TSamplingLab;
class TViewFiles;

// "Save figure…" in the view window's menu: the picture on show rendered at
// a size chosen for a slide (1920 × 1080, 3840 × 2160, or typed as "W x H"),
// with its labels drawn in, scaled for that size (RenderSlideFigure), and
// saved as Save image saves. `texelvue-render --labels --size WxH` makes the
// same figure of a view file.
class TFigureSaving : public QObject {
    Q_OBJECT

public:
    TFigureSaving(TDraw3D *view, TFormOfTexture *textureWindow, TSamplingLab *sampling, TViewFiles *files);

    // The figure at `width` x `height`. Throws TexelError when no view has
    // been rendered yet.
    Bitmap Figure(int width, int height) const;
    // "1920 x 1080", "1920×1080" or "1920 × 1080": the size; none for another text.
    static std::optional<QSize> SizeNamed(const QString &text);

    QAction *SaveFigureAction = nullptr;

private:
    TDraw3D *View;
    TFormOfTexture *TextureWindow;
    TSamplingLab *Sampling;
    TViewFiles *Files;
};
