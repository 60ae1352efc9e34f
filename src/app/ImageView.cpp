#include "ImageView.h"

#include "Bitmap.h"

#include <QHelpEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {
int PixelOf(double coordinate)
{
    return static_cast<int>(std::floor(coordinate));
}
} // namespace

TImageView::TImageView(QWidget *parent)
    : QWidget(parent)
{
    setMouseTracking(true); // moves without a button held are reported too
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void TImageView::SetPicture(const Bitmap *picture)
{
    Picture = picture;
    update();
}

void TImageView::FitPicture()
{
    if (Picture && !Picture->IsEmpty())
        setFixedSize(Picture->Width(), Picture->Height());
    update();
}

void TImageView::SetOverlay(std::function<void(QPainter &)> overlay)
{
    Overlay = std::move(overlay);
    update();
}

bool TImageView::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        emit toolTipRequested(PixelOf(help->pos().x()), PixelOf(help->pos().y()), help->globalPos());
        return true;
    }
    return QWidget::event(event);
}

void TImageView::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    emit pointerLeft();
}

void TImageView::paintEvent(QPaintEvent *)
{
    if (!Picture || Picture->IsEmpty())
        return;
    // A view of the bitmap's own bytes: 3 bytes a pixel in blue, green, red order.
    const QImage picture(Picture->Bits(), Picture->Width(), Picture->Height(),
                         static_cast<qsizetype>(Picture->BytesPerLine()), QImage::Format_BGR888);
    QPainter painter(this);
    painter.drawImage(0, 0, picture);
    if (Overlay)
        Overlay(painter);
}

void TImageView::mousePressEvent(QMouseEvent *event)
{
    emit mousePressed(event->button(), event->buttons(), PixelOf(event->position().x()),
                      PixelOf(event->position().y()));
}

void TImageView::mouseMoveEvent(QMouseEvent *event)
{
    emit mouseMoved(event->buttons(), PixelOf(event->position().x()), PixelOf(event->position().y()));
}

void TImageView::mouseReleaseEvent(QMouseEvent *event)
{
    emit mouseReleased(event->button(), event->buttons(), PixelOf(event->position().x()),
                       PixelOf(event->position().y()));
}
