#include "UnitOfTexture.h"

#include "WindowFrame.h"
#include "ImageView.h"

#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

TFormOfTexture *FormOfTexture = nullptr;

TFormOfTexture::TFormOfTexture(QWidget *parent)
    : QWidget(parent)
{
    setWindowTitle(tr("Texture"));
    Scroller = new QScrollArea(this);
    Scroller->setFrameShape(QFrame::NoFrame);
    Scroller->setWidgetResizable(false);
    ImageView = new TImageView;
    ImageView->setObjectName("Image");
    ImageView->setFixedSize(461, 304);
    ImageView->SetPicture(&Texture);
    Scroller->setWidget(ImageView);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Scroller);

    move(61, 240);
    resize(469, 331); // the outer size, as far as it is known before the first show

    // A right click anywhere in the window offers the actions added to it.
    setContextMenuPolicy(Qt::ActionsContextMenu);
}

void TFormOfTexture::AddOverlay(Overlay overlay)
{
    ImageView->AddOverlay([this, overlay = std::move(overlay)](QPainter &painter) {
        if (!Texture.IsEmpty())
            overlay(painter);
    });
    ImageView->update();
}

void TFormOfTexture::RefreshOverlays()
{
    ImageView->update();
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
    emit textureReplacing();
    Texture = std::move(texture);
    TexturePattern.reset();
    ImageView->FitPicture();
}
