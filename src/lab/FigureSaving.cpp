#include "FigureSaving.h"

#include "ErrorBox.h"
#include "Errors.h"
#include "Graph3d.h"
#include "PictureFiles.h"
#include "SamplingLab.h"
#include "SlideFigure.h"
#include "UnitOfTexture.h"
#include "ViewFiles.h"

#include <QAction>
#include <QInputDialog>
#include <QMenu>
#include <QRegularExpression>

TFigureSaving::TFigureSaving(TDraw3D *view, TFormOfTexture *textureWindow, TSamplingLab *sampling, TViewFiles *files)
    : QObject(view)
    , View(view)
    , TextureWindow(textureWindow)
    , Sampling(sampling)
    , Files(files)
{
    SaveFigureAction = new QAction(tr("Save figure…"), View);
    SaveFigureAction->setObjectName("picture.saveFigure");
    View->addAction(SaveFigureAction);
    View->ContextMenu->addAction(SaveFigureAction);
    connect(SaveFigureAction, &QAction::triggered, this, [this] {
        RunGuarded([this] {
            if (!View->PassComplete)
                throw TexelError(tr("There is no view to save yet: load a texture and press Start").toStdString());
            bool chosen = false;
            const QString text = QInputDialog::getItem(View, tr("Save figure"), tr("The figure's size, width × height:"),
                                                       {"1920 \u00d7 1080", "3840 \u00d7 2160"}, 0, true, &chosen);
            if (!chosen)
                return;
            const std::optional<QSize> size = SizeNamed(text);
            if (!size)
                throw TexelError(
                    tr("Not a figure size (width × height, 16 to 16384 each): %1").arg(text).toStdString());
            SavePictureWithDialog(PictureOfBitmap(Figure(size->width(), size->height())), View, tr("Save figure"),
                                  Files->FilesInUse());
        });
    });
}

std::optional<QSize> TFigureSaving::SizeNamed(const QString &text)
{
    static const QRegularExpression pattern("^\\s*(\\d{2,5})\\s*[x\u00d7X]\\s*(\\d{2,5})\\s*$");
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const int width = match.captured(1).toInt(), height = match.captured(2).toInt();
    if (width < 16 || height < 16 || width > 16384 || height > 16384)
        return std::nullopt;
    return QSize(width, height);
}

Bitmap TFigureSaving::Figure(int width, int height) const
{
    if (!View->PassComplete)
        throw TexelError(tr("There is no view to save yet: load a texture and press Start").toStdString());
    const LabPicture *drawn = Sampling->DrawnPicture();
    const LabPicture picture = drawn ? *drawn : LabPicture{};
    const Bitmap &texture = TextureWindow->Texture;
    return RenderSlideFigure(View->PictureState(), texture.IsEmpty() ? nullptr : &texture, picture, width, height);
}
