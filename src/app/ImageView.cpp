#include "ImageView.h"

#include "Bitmap.h"

#include <QHelpEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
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
    const QSize shown = ShownSize();
    setAttribute(Qt::WA_OpaquePaintEvent, Picture && shown.width() >= width() && shown.height() >= height());
}

QSize TImageView::ShownSize() const
{
    if (!Picture)
        return {};
    if (Scale == 1)
        return {Picture->Width(), Picture->Height()};
    return {static_cast<int>(std::ceil(Picture->Width() * Scale)),
            static_cast<int>(std::ceil(Picture->Height() * Scale))};
}

int TImageView::PixelAt(double coordinate) const
{
    return PixelOf(Scale == 1 ? coordinate : coordinate / Scale);
}

void TImageView::SetZoom(double zoom)
{
    Scale = zoom;
    FitPicture();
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
        setFixedSize(ShownSize());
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
        emit toolTipRequested(PixelAt(help->pos().x()), PixelAt(help->pos().y()), help->globalPos());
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
    if (Scale != 1) {
        PaintZoomed(event->rect());
        return;
    }
    // The window keeps 32 bits a pixel, so the picture's 3-byte rows are widened
    // once a paint whatever the arrangement; done here, with the word-at-a-time
    // loop, it costs about a fifth of what QPainter's own conversion of a
    // Format_BGR888 image does, and the draw that follows is a plain copy.
    const QRect area = event->rect().intersected(QRect(0, 0, Picture->Width(), Picture->Height()));
    if (area.isEmpty())
        return;
    WidenIntoShown(area);
    QPainter painter(this);
    painter.drawImage(area.topLeft(), Shown, area);
    if (OverlayFactor != 1)
        painter.scale(OverlayFactor, OverlayFactor);
    for (const auto &overlay : Overlays)
        overlay(painter);
}

void TImageView::SetOverlayScale(double scale)
{
    OverlayFactor = scale;
    update();
}

QSizeF TImageView::OverlayArea() const
{
    if (!Picture)
        return {};
    return QSizeF(Picture->Width() / OverlayFactor, Picture->Height() / OverlayFactor);
}

void TImageView::WidenIntoShown(const QRect &area)
{
    if (Shown.width() != Picture->Width() || Shown.height() != Picture->Height())
        Shown = QImage(Picture->Width(), Picture->Height(), QImage::Format_RGB32);
    for (int row = area.top(); row <= area.bottom(); ++row)
        BgrRowToXrgb(Picture->ScanLine(row) + 3 * area.left(),
                     reinterpret_cast<std::uint32_t *>(Shown.scanLine(row)) + area.left(), area.width());
}

void TImageView::PaintZoomed(const QRect &exposed)
{
    // The picture pixels that the exposed screen pixels show.
    const QRect shown = exposed.intersected(QRect(QPoint(0, 0), ShownSize()));
    if (shown.isEmpty())
        return;
    const int left = std::max(0, PixelAt(shown.left()));
    const int top = std::max(0, PixelAt(shown.top()));
    const int right = std::min(Picture->Width() - 1, PixelAt(shown.right() + 1));
    const int bottom = std::min(Picture->Height() - 1, PixelAt(shown.bottom() + 1));
    const QRect area(QPoint(left, top), QPoint(right, bottom));
    WidenIntoShown(area);

    QPainter painter(this);
    painter.setClipRect(shown);
    painter.scale(Scale, Scale); // picture pixels from here on; no smoothing, so the nearest pixel
    painter.drawImage(area.topLeft(), Shown, area);
    if (Scale >= GridZoom) {
        painter.setPen(QPen(QColor(128, 128, 128), 0));
        for (int column = area.left(); column <= area.right() + 1; ++column)
            painter.drawLine(QPointF(column, area.top()), QPointF(column, area.bottom() + 1));
        for (int row = area.top(); row <= area.bottom() + 1; ++row)
            painter.drawLine(QPointF(area.left(), row), QPointF(area.right() + 1, row));
    }
    for (const auto &overlay : Overlays)
        overlay(painter);
}

void TImageView::mousePressEvent(QMouseEvent *event)
{
    emit mousePressed(event->button(), event->buttons(), PixelAt(event->position().x()),
                      PixelAt(event->position().y()));
}

void TImageView::mouseMoveEvent(QMouseEvent *event)
{
    emit mouseMoved(event->buttons(), PixelAt(event->position().x()), PixelAt(event->position().y()));
}

void TImageView::mouseReleaseEvent(QMouseEvent *event)
{
    emit mouseReleased(event->button(), event->buttons(), PixelAt(event->position().x()),
                       PixelAt(event->position().y()));
}
