#include "Loupe.h"

#include "Graph3d.h"
#include "ImageView.h"

#include <QAction>
#include <QActionGroup>
#include <QEvent>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

TLoupe::TLoupe(TDraw3D *view)
    : QObject(view)
    , View(view)
{
    QMenu *menu = View->ContextMenu->addMenu(tr("Loupe"));
    ShowAction = menu->addAction(tr("Show loupe"));
    ShowAction->setObjectName("view.loupe");
    ShowAction->setCheckable(true);
    ShowAction->setShortcut(QKeySequence(Qt::Key_L));
    ShowAction->setShortcutContext(Qt::WindowShortcut);
    ShowAction->setShortcutVisibleInContextMenu(true);
    View->addAction(ShowAction);
    menu->addSeparator();
    Magnifications = new QActionGroup(this);
    for (const int times : {4, 8, 16}) {
        QAction *action = menu->addAction(tr("%1\u00d7").arg(times));
        action->setObjectName(QString("loupe.%1").arg(times));
        action->setCheckable(true);
        action->setData(times);
        action->setChecked(times == 8);
        Magnifications->addAction(action);
    }
    connect(ShowAction, &QAction::toggled, View->ImageView, qOverload<>(&QWidget::update));
    connect(Magnifications, &QActionGroup::triggered, View->ImageView, qOverload<>(&QWidget::update));
    View->ImageView->installEventFilter(this);
    View->ImageView->AddOverlay([this](QPainter &painter) { Paint(painter); });
}

int TLoupe::Magnification() const
{
    return Magnifications->checkedAction() ? Magnifications->checkedAction()->data().toInt() : 8;
}

bool TLoupe::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseMove) {
        Pointer = static_cast<QMouseEvent *>(event)->position().toPoint();
        if (ShowAction->isChecked())
            View->ImageView->update();
    } else if (event->type() == QEvent::Leave) {
        Pointer.reset();
        if (ShowAction->isChecked())
            View->ImageView->update();
    }
    return QObject::eventFilter(watched, event);
}

void TLoupe::Paint(QPainter &painter)
{
    Drawn.reset();
    const Bitmap &picture = View->Image;
    if (!ShowAction->isChecked() || !Pointer || picture.IsEmpty() || !View->PassComplete)
        return;
    const QPoint at(std::clamp(Pointer->x(), 0, picture.Width() - 1), std::clamp(Pointer->y(), 0, picture.Height() - 1));
    if (at != *Pointer)
        return;
    const int times = Magnification();
    const int across = Side / times | 1; // an odd count: the pointer's pixel in the middle
    const int side = across * times;
    // Above and to the right of the pointer, inside the picture.
    QRect box(at.x() + 24, at.y() - 24 - side, side, side);
    if (box.right() >= picture.Width())
        box.moveLeft(at.x() - 24 - side);
    if (box.top() < 0)
        box.moveTop(at.y() + 24);
    box.moveLeft(std::clamp(box.left(), 0, std::max(0, picture.Width() - side)));
    box.moveTop(std::clamp(box.top(), 0, std::max(0, picture.Height() - side)));
    // The pixels around the pointer's, white beyond the picture.
    QImage pixels(across, across, QImage::Format_RGB32);
    pixels.fill(Qt::white);
    for (int row = 0; row < across; ++row) {
        const int y = at.y() - across / 2 + row;
        if (y < 0 || y >= picture.Height())
            continue;
        const std::uint8_t *line = picture.ScanLine(y);
        for (int column = 0; column < across; ++column) {
            const int x = at.x() - across / 2 + column;
            if (x >= 0 && x < picture.Width())
                pixels.setPixel(column, row, qRgb(line[3 * x + 2], line[3 * x + 1], line[3 * x]));
        }
    }
    painter.save();
    painter.resetTransform(); // in the picture's own pixels, presentation mode or not
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.drawImage(box, pixels); // unsmoothed: each pixel a square
    painter.setPen(QColor(128, 128, 128));
    for (int k = 1; k < across; ++k) {
        painter.drawLine(box.left() + k * times, box.top(), box.left() + k * times, box.bottom());
        painter.drawLine(box.left(), box.top() + k * times, box.right(), box.top() + k * times);
    }
    const QRect middle(box.left() + across / 2 * times, box.top() + across / 2 * times, times, times);
    // Inside its own square, black at the edge and white within, so that the
    // squares around keep their colours.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRect(middle.adjusted(0, 0, -1, -1));
    painter.setPen(QPen(Qt::white, 1));
    painter.drawRect(middle.adjusted(1, 1, -2, -2));
    painter.setPen(QPen(Qt::black, 2));
    painter.drawRect(box.adjusted(-1, -1, 0, 0));
    painter.restore();
    Drawn = box;
    Centre = at;
}
