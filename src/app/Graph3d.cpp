#include "Graph3d.h"

#include "ControlPanel.h"
#include "ErrorBox.h"
#include "ImageView.h"
#include "UnitOfTexture.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QVBoxLayout>

#include <utility>

TDraw3D *Draw3D = nullptr;

TDraw3D::TDraw3D(QWidget *parent)
    : QWidget(parent)
{
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);

    Scroller = new QScrollArea(this);
    Scroller->setFrameShape(QFrame::NoFrame);
    Scroller->setWidgetResizable(false);
    Scroller->setPalette(white);
    Scroller->setBackgroundRole(QPalette::Window);
    Scroller->viewport()->setPalette(white);
    Scroller->viewport()->setAutoFillBackground(true);

    Panel = new QWidget;
    Panel->setObjectName("Panel");
    Panel->setPalette(white);
    Panel->setAutoFillBackground(true);
    ImageView = new TImageView(Panel);
    ImageView->setObjectName("Image");
    ImageView->SetPicture(&Image);
    MemoryImage = new QLabel(Panel);
    MemoryImage->setObjectName("MemoryImage");
    MemoryImage->setGeometry(48, 48, 153, 193);
    MemoryImage->hide();
    Scroller->setWidget(Panel);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Scroller);

    setPalette(white);
    setAutoFillBackground(true);

    // The stored layout that start-up then overrides.
    setGeometry(311, 91, 500, 500);
    SetImageSize(500, 500);

    ContextMenu = new QMenu(this);

    connect(ImageView, &TImageView::mousePressed, this,
            [this](Qt::MouseButton button, Qt::MouseButtons buttons, int x, int y) {
                RightClickPending = button == Qt::RightButton;
                RunGuarded([&] { ImageMouseDown(button, buttons, x, y); });
            });
    connect(ImageView, &TImageView::mouseMoved, this, [this](Qt::MouseButtons buttons, int x, int y) {
        if (buttons != Qt::NoButton)
            RightClickPending = false;
        RunGuarded([&] { ImageMouseMove(buttons, x, y); });
    });
    connect(ImageView, &TImageView::mouseReleased, this,
            [this](Qt::MouseButton button, Qt::MouseButtons buttons, int x, int y) {
                RunGuarded([&] { ImageMouseUp(button, buttons, x, y); });
                // A right click that did not drag asks for the menu.
                if (button == Qt::RightButton && std::exchange(RightClickPending, false))
                    OpenContextMenu(ImageView->mapToGlobal(QPoint(x, y)));
            });
}

void TDraw3D::SetImageSize(int width, int height)
{
    ViewState::SetImageSize(width, height);
    Panel->setFixedSize(Image.Width(), Image.Height());
    ImageView->setGeometry(0, 0, Image.Width(), Image.Height());
    ImageView->show();
}

void TDraw3D::RenderPlane()
{
    show();
    if (BeforePass)
        BeforePass();
    const Bitmap *texture = FormOfTexture ? &FormOfTexture->Texture : nullptr;
    ++PassesAsked;
    if (PassElsewhere) {
        ViewState asked = *this;
        bool drawable = true;
        try {
            asked.PreparePass();
        } catch (...) {
            drawable = false; // the pass here raises the same failure
        }
        if (drawable) {
            PassElsewhere(asked, texture, PassesAsked);
            return;
        }
    }
    struct RepaintAtEnd {
        TImageView *view;
        ~RepaintAtEnd() { view->repaint(); }
    } repaintAtEnd{ImageView};
    PassComplete = false;
    try {
        if (PassInstead)
            PassInstead(texture);
        else
            ViewState::RenderPlane(texture);
    } catch (...) {
        emit rendered();
        throw;
    }
    PassComplete = true;
    ShownFigures = ViewParametersOf(*this);
    emit rendered();
}

bool TDraw3D::ShowPass(ViewState &&drawn, unsigned long long pass)
{
    if (pass != PassesAsked)
        return false;
    static_cast<ViewState &>(*this) = std::move(drawn);
    PassComplete = true;
    ShownFigures = ViewParametersOf(*this);
    ImageView->update();
    emit rendered();
    return true;
}

void TDraw3D::ShowPassOnTheWay(ViewState &&drawn)
{
    const ViewParameters newest = ViewParametersOf(*this);
    static_cast<ViewState &>(*this) = std::move(drawn);
    ShownFigures = ViewParametersOf(*this);
    SetViewParameters(*this, newest);
    PassComplete = true;
    ImageView->update();
    emit rendered();
}

ViewState TDraw3D::PictureState() const
{
    ViewState shown = *this;
    SetViewParameters(shown, ShownFigures);
    return shown;
}

void TDraw3D::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    if (isMinimized())
        MinimiseOthers();
    else
        RestoreOthers();
}

void TDraw3D::MinimiseOthers()
{
    for (QWidget *window : {static_cast<QWidget *>(Control_Panel), static_cast<QWidget *>(FormOfTexture)}) {
        if (window && window->isVisible() && !window->isMinimized()) {
            window->showMinimized();
            MinimisedWithMe.append(window);
        }
    }
}

void TDraw3D::RestoreOthers()
{
    const QList<QWidget *> windows = std::exchange(MinimisedWithMe, {});
    for (QWidget *window : windows)
        if (window == Control_Panel || window == FormOfTexture)
            window->showNormal();
}

void TDraw3D::OpenContextMenu(QPoint globalPos)
{
    if (!ContextMenu->isEmpty())
        ContextMenu->popup(globalPos);
}

void TDraw3D::contextMenuEvent(QContextMenuEvent *event)
{
    // The mouse's right button belongs to the drag; only the keyboard's menu
    // request opens the menu from here.
    if (event->reason() == QContextMenuEvent::Keyboard) {
        const QRect shown = ImageView->visibleRegion().boundingRect();
        OpenContextMenu(ImageView->mapToGlobal(shown.center()));
    }
    event->accept();
}

void TDraw3D::closeEvent(QCloseEvent *event)
{
    // The main window: closing it ends the program.
    event->accept();
    QCoreApplication::exit(0);
}
