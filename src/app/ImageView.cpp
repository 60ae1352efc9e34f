#include "ImageView.h"

#include "Bitmap.h"

#include <QHelpEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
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
    UpdateOpaque();
}

void TImageView::UpdateOpaque()
{
    // A picture that covers the whole control hides what lies behind it: the
    // parent's background need not be painted first at every repaint.
    setAttribute(Qt::WA_OpaquePaintEvent, Picture && Picture->Width() >= width() && Picture->Height() >= height());
}

void TImageView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    UpdateOpaque();
}

void TImageView::SetPicture(const Bitmap *picture)
{
    Picture = picture;
    UpdateOpaque();
    update();
}

void TImageView::FitPicture()
{
    if (Picture && !Picture->IsEmpty())
        setFixedSize(Picture->Width(), Picture->Height());
    UpdateOpaque();
    update();
}

void TImageView::AddOverlay(std::function<void(QPainter &)> overlay)
{
    Overlays.push_back(std::move(overlay));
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

void TImageView::paintEvent(QPaintEvent *event)
{
    if (!Picture || Picture->IsEmpty())
        return;
    // The window keeps 32 bits a pixel, so the picture's 3-byte rows are widened
    // once a paint whatever the arrangement; done here, with the word-at-a-time
    // loop, it costs about a fifth of what QPainter's own conversion of a
    // Format_BGR888 image does, and the draw that follows is a plain copy.
    const QRect area = event->rect().intersected(QRect(0, 0, Picture->Width(), Picture->Height()));
    if (area.isEmpty())
        return;
    if (Shown.width() != Picture->Width() || Shown.height() != Picture->Height())
        Shown = QImage(Picture->Width(), Picture->Height(), QImage::Format_RGB32);
    for (int row = area.top(); row <= area.bottom(); ++row)
        BgrRowToXrgb(Picture->ScanLine(row) + 3 * area.left(),
                     reinterpret_cast<std::uint32_t *>(Shown.scanLine(row)) + area.left(), area.width());
    QPainter painter(this);
    painter.drawImage(area.topLeft(), Shown, area);
    for (const auto &overlay : Overlays)
        overlay(painter);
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
