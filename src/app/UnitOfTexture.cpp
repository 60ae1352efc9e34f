#include "UnitOfTexture.h"

#include "Application.h"
#include "ImageView.h"

#include <QAction>
#include <QPainter>
#include <QPolygonF>
#include <QScrollArea>
#include <QVBoxLayout>

TFormOfTexture *FormOfTexture = nullptr;

TFormOfTexture::TFormOfTexture(QWidget *parent)
    : QWidget(parent)
{
    setWindowTitle("Texture");
    Scroller = new QScrollArea(this);
    Scroller->setFrameShape(QFrame::NoFrame);
    Scroller->setWidgetResizable(false);
    ImageView = new TImageView;
    ImageView->setObjectName("Image");
    ImageView->setFixedSize(461, 304);
    ImageView->SetPicture(&Texture);
    ImageView->SetOverlay([this](QPainter &painter) { PaintAids(painter); });
    Scroller->setWidget(ImageView);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Scroller);

    move(61, 240);
    resize(469, 331); // the outer size, as far as it is known before the first show

    // A right click anywhere in the window offers the window's actions.
    ShowFootprintAction = new QAction("Show view footprint", this);
    ShowFootprintAction->setCheckable(true);
    addAction(ShowFootprintAction);
    setContextMenuPolicy(Qt::ActionsContextMenu);
}

void TFormOfTexture::MarkTexel(std::optional<QPoint> texel)
{
    if (texel == MarkedTexel)
        return;
    MarkedTexel = texel;
    ImageView->update();
}

void TFormOfTexture::SetFootprint(std::vector<TexturePoint> footprint)
{
    Footprint = std::move(footprint);
    ImageView->update();
}

void TFormOfTexture::PaintAids(QPainter &painter) const
{
    if (Texture.IsEmpty())
        return;
    if (!Footprint.empty()) {
        // Points near the horizon lie far off the texture; a margin around it
        // is all that can show.
        const std::vector<TexturePoint> visible = ClipToBox(
            Footprint, {-4, -4}, {Texture.Width() + 4.0, Texture.Height() + 4.0});
        QPolygonF outline;
        for (const TexturePoint &point : visible)
            outline << QPointF(point.Column, point.Row);
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Qt::white, 3));
        painter.drawPolygon(outline);
        painter.setPen(QPen(QColor(230, 0, 150), 1));
        painter.drawPolygon(outline);
        painter.restore();
    }
    if (MarkedTexel) {
        // A black ring right around the texel and a white one around that: one
        // of the two stands out on any colour.
        const QPoint texel = *MarkedTexel;
        painter.save();
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Qt::black, 0));
        painter.drawRect(texel.x() - 1, texel.y() - 1, 2, 2);
        painter.setPen(QPen(Qt::white, 0));
        painter.drawRect(texel.x() - 2, texel.y() - 2, 4, 4);
        painter.restore();
    }
}

void TFormOfTexture::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!SizedToFrame) {
        SizedToFrame = true;
        SetOuterSize(this, 469, 331);
    }
}

void TFormOfTexture::SetTexture(Bitmap texture)
{
    Texture = std::move(texture);
    ImageView->FitPicture();
}
