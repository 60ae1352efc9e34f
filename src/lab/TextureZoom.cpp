#include "TextureZoom.h"

#include "Graph3d.h"
#include "ImageView.h"
#include "PixelMapping.h"
#include "StandardKeys.h"
#include "TeachingAids.h"
#include "UnitOfTexture.h"

#include <QAction>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {
constexpr int NotchEighths = 120; // one notch of a mouse wheel, in eighths of a degree
}

TTextureZoom::TTextureZoom(TFormOfTexture *textureWindow, TDraw3D *view, TTeachingAids *aids)
    : QObject(textureWindow)
    , TextureWindow(textureWindow)
    , Aids(aids)
    , Title(textureWindow->windowTitle())
{
    auto *separator = new QAction(TextureWindow);
    separator->setSeparator(true);
    TextureWindow->addAction(separator);
    const auto add = [this](const QString &text, const QList<QKeySequence> &keys, const char *name) {
        auto *action = new QAction(text, TextureWindow);
        action->setObjectName(name);
        action->setShortcuts(keys);
        action->setShortcutVisibleInContextMenu(true);
        TextureWindow->addAction(action);
        return action;
    };
    ZoomInAction = add(tr("Zoom in"),
                       StandardKeys(QKeySequence::ZoomIn,
                                    {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)}),
                       "zoom.in");
    ZoomOutAction =
        add(tr("Zoom out"), StandardKeys(QKeySequence::ZoomOut, {QKeySequence(Qt::CTRL | Qt::Key_Minus)}), "zoom.out");
    FitAction = add(tr("Fit"), {}, "zoom.fit");
    ActualSizeAction = add("1:1", {QKeySequence(Qt::CTRL | Qt::Key_0)}, "zoom.actual");
    connect(ZoomInAction, &QAction::triggered, this, [this] { ZoomIn(); });
    connect(ZoomOutAction, &QAction::triggered, this, [this] { ZoomOut(); });
    connect(FitAction, &QAction::triggered, this, &TTextureZoom::Fit);
    connect(ActualSizeAction, &QAction::triggered, this, [this] { SetZoom(1); });

    TextureWindow->Scroller->viewport()->installEventFilter(this);
    TextureWindow->ImageView->installEventFilter(this);
    // A scroll moves what is drawn and paints only the strip it uncovers; the
    // legends, pinned to the window's corner, are drawn anew in full.
    for (QScrollBar *bar : {TextureWindow->Scroller->horizontalScrollBar(), TextureWindow->Scroller->verticalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, TextureWindow->ImageView, qOverload<>(&QWidget::update));

    if (Aids) {
        // The aids update their marks first: they were connected before.
        connect(view->ImageView, &TImageView::toolTipRequested, this, &TTextureZoom::ScrollToMark);
        connect(view, &TDraw3D::rendered, this, &TTextureZoom::ScrollToFootprint);
        connect(Aids->ShowFootprintAction, &QAction::toggled, this, &TTextureZoom::ScrollToFootprint);
    }
}

double TTextureZoom::Zoom() const
{
    return TextureWindow->ImageView->Zoom();
}

double TTextureZoom::NextZoom(double zoom, int direction)
{
    // Powers of two from 1/MaxZoom to MaxZoom; from between two, the next one that way.
    const double exponent = std::log2(zoom);
    const double next = direction > 0 ? std::floor(exponent + 1e-9) + 1 : std::ceil(exponent - 1e-9) - 1;
    return std::clamp(std::exp2(next), 1 / MaxZoom, MaxZoom);
}

double TTextureZoom::FitZoom(QSize texture, QSize room)
{
    if (texture.isEmpty() || room.isEmpty())
        return 1;
    const double fits = std::min(double(room.width()) / texture.width(), double(room.height()) / texture.height());
    if (fits >= 1)
        return std::min(std::floor(fits), MaxZoom);
    return 1 / std::min(std::ceil(1 / fits), MaxZoom);
}

QString TTextureZoom::ZoomText(double zoom)
{
    return zoom >= 1 ? QString("%1\u00d7").arg(std::lround(zoom)) : QString("1/%1\u00d7").arg(std::lround(1 / zoom));
}

void TTextureZoom::SetZoom(double zoom, std::optional<QPoint> anchor)
{
    QScrollArea *scroller = TextureWindow->Scroller;
    const QPoint at = anchor.value_or(scroller->viewport()->rect().center());
    const double old = Zoom();
    // The texel under the anchor, in texels, before the change.
    const QPointF texel((scroller->horizontalScrollBar()->value() + at.x()) / old,
                        (scroller->verticalScrollBar()->value() + at.y()) / old);
    TextureWindow->ImageView->SetZoom(zoom);
    LastMark.reset(); // the next mark is centred at this zoom
    // The title says how large the texels are drawn, so that a picture of the window does too.
    TextureWindow->setWindowTitle(zoom == 1 ? Title : QString("%1 (%2)").arg(Title, ZoomText(zoom)));
    scroller->widget()->adjustSize();
    scroller->horizontalScrollBar()->setValue(static_cast<int>(std::lround(texel.x() * zoom)) - at.x());
    scroller->verticalScrollBar()->setValue(static_cast<int>(std::lround(texel.y() * zoom)) - at.y());
}

void TTextureZoom::ZoomIn(std::optional<QPoint> anchor)
{
    SetZoom(NextZoom(Zoom(), +1), anchor);
}

void TTextureZoom::ZoomOut(std::optional<QPoint> anchor)
{
    SetZoom(NextZoom(Zoom(), -1), anchor);
}

void TTextureZoom::Fit()
{
    const Bitmap &texture = TextureWindow->Texture;
    SetZoom(FitZoom(QSize(texture.Width(), texture.Height()), TextureWindow->Scroller->maximumViewportSize()));
}

bool TTextureZoom::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Wheel)
        return QObject::eventFilter(watched, event);
    auto *wheel = static_cast<QWheelEvent *>(event);
    if (!(wheel->modifiers() & Qt::ControlModifier))
        return QObject::eventFilter(watched, event); // a plain wheel scrolls
    WheelRest += wheel->angleDelta().y();
    const int notches = WheelRest / NotchEighths;
    WheelRest -= notches * NotchEighths;
    const QPoint at = TextureWindow->Scroller->viewport()->mapFromGlobal(wheel->globalPosition().toPoint());
    for (int i = 0; i < std::abs(notches); ++i)
        notches > 0 ? ZoomIn(at) : ZoomOut(at);
    wheel->accept();
    return true;
}

void TTextureZoom::EnsureVisible(QRectF texels)
{
    // The texels' centre in sight, with as much of them around it as the window holds.
    QScrollArea *scroller = TextureWindow->Scroller;
    const double zoom = Zoom();
    const QSize room = scroller->viewport()->size();
    const QPointF centre = texels.center() * zoom;
    const int xMargin = std::min(static_cast<int>(texels.width() * zoom / 2) + 8, room.width() / 2);
    const int yMargin = std::min(static_cast<int>(texels.height() * zoom / 2) + 8, room.height() / 2);
    scroller->ensureVisible(static_cast<int>(centre.x()), static_cast<int>(centre.y()), xMargin, yMargin);
}

void TTextureZoom::ScrollToMark()
{
    if (Aids->MarkedTexel == LastMark)
        return;
    LastMark = Aids->MarkedTexel;
    if (!LastMark)
        return;
    // The inspected pixel's texel, and the pixel's shapes around it, in the
    // window's middle, clear of the legends at its corners.
    QScrollArea *scroller = TextureWindow->Scroller;
    const double zoom = Zoom();
    const QSize room = scroller->viewport()->size();
    scroller->ensureVisible(static_cast<int>((LastMark->x() + 0.5) * zoom), static_cast<int>((LastMark->y() + 0.5) * zoom),
                            room.width() / 2, room.height() / 2);
}

void TTextureZoom::ScrollToFootprint()
{
    // The bounding box of the part of the footprint that lies on the texture.
    const Bitmap &texture = TextureWindow->Texture;
    QRectF bounds;
    const std::vector<TexturePoint> inside =
        Aids->Footprint.empty()
            ? std::vector<TexturePoint>()
            : ClipToBox(Aids->Footprint, {0, 0}, {double(texture.Width()), double(texture.Height())});
    if (!inside.empty()) {
        double left = inside[0].Column, right = left, top = inside[0].Row, bottom = top;
        for (const TexturePoint &point : inside) {
            left = std::min(left, point.Column);
            right = std::max(right, point.Column);
            top = std::min(top, point.Row);
            bottom = std::max(bottom, point.Row);
        }
        bounds = QRectF(QPointF(left, top), QPointF(right, bottom));
    }
    if (bounds == LastFootprint)
        return;
    LastFootprint = bounds;
    if (!inside.empty())
        EnsureVisible(bounds);
}
