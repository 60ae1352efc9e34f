#include "Presentation.h"

#include "ErrorBox.h"
#include "Graph3d.h"
#include "ImageView.h"
#include "LabText.h"
#include "SamplingLab.h"
#include "ViewParameters.h"

#include <QAction>
#include <QEvent>
#include <QFontInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

TPresentation::TPresentation(TDraw3D *view, TSamplingLab *sampling)
    : QObject(view)
    , View(view)
    , Sampling(sampling)
{
    PresentAction = new QAction("Presentation mode", View);
    PresentAction->setObjectName("view.present");
    PresentAction->setShortcut(QKeySequence(Qt::Key_F11));
    PresentAction->setShortcutVisibleInContextMenu(true);
    LeaveAction = new QAction("Leave presentation mode", View);
    LeaveAction->setObjectName("view.leavePresentation");
    LeaveAction->setShortcut(QKeySequence(Qt::Key_Escape));
    LeaveAction->setEnabled(false);
    for (QAction *action : {PresentAction, LeaveAction}) {
        action->setShortcutContext(Qt::WindowShortcut);
        View->addAction(action);
    }
    View->ContextMenu->addSeparator();
    View->ContextMenu->addAction(PresentAction);
    connect(PresentAction, &QAction::triggered, this, [this] { RunGuarded([this] { Presenting ? Leave() : Enter(); }); });
    connect(LeaveAction, &QAction::triggered, this, [this] { RunGuarded([this] { Leave(); }); });

    PointerRest.setSingleShot(true);
    PointerRest.setInterval(PointerRestMs);
    connect(&PointerRest, &QTimer::timeout, this, &TPresentation::HidePointer);
    View->ImageView->installEventFilter(this);
}

double TPresentation::OverlayScaleFor(int height, const QFont &font)
{
    const double em = QFontInfo(LabelFont(font)).pixelSize();
    return std::max({1.0, height / 600.0, height / (40 * em)});
}

void TPresentation::Enter()
{
    if (Presenting)
        return;
    QScreen *screen = View->screen() ? View->screen() : QGuiApplication::primaryScreen();
    const QSize size = screen->size();
    NormalSize = QSize(View->Image.Width(), View->Image.Height());
    NormalX1 = View->X1;
    NormalX2 = View->X2;
    NormalY1 = View->Y1;
    NormalY2 = View->Y2;
    const YBounds fitted = FittedYBounds(View->X1, View->X2, View->Y1, View->Y2, size.width(), size.height());
    PresentedY1 = View->Y1 = fitted.Y1;
    PresentedY2 = View->Y2 = fitted.Y2;
    NormalDivider = Sampling->Picture().Divider;
    PresentedDivider = int(std::lround(double(NormalDivider) * size.width() / NormalSize.width()));
    Sampling->MoveDivider(PresentedDivider);
    Presenting = true;
    LeaveAction->setEnabled(true);

    View->Scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    View->Scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    View->SetImageSize(size.width(), size.height());
    View->ImageView->SetOverlayScale(OverlayScaleFor(size.height(), View->ImageView->font()));
    // The screen's whole area also where no window manager makes a window
    // full-screen.
    NormalGeometry = View->geometry();
    View->setGeometry(screen->geometry());
    View->showFullScreen();
    View->raise();
    View->activateWindow();
    View->Scroller->horizontalScrollBar()->setValue(0);
    View->Scroller->verticalScrollBar()->setValue(0);
    PointerRest.start();
    View->RenderPlane();
}

void TPresentation::Leave()
{
    if (!Presenting)
        return;
    Presenting = false;
    LeaveAction->setEnabled(false);
    PointerRest.stop();
    ShowPointer();

    // The window as it was, unless the x bounds changed meanwhile: then the
    // new ones with the y bounds fitted to the image again.
    if (View->X1 == NormalX1 && View->X2 == NormalX2 && View->Y1 == PresentedY1 && View->Y2 == PresentedY2) {
        View->Y1 = NormalY1;
        View->Y2 = NormalY2;
    } else {
        const YBounds fitted =
            FittedYBounds(View->X1, View->X2, View->Y1, View->Y2, NormalSize.width(), NormalSize.height());
        View->Y1 = fitted.Y1;
        View->Y2 = fitted.Y2;
    }
    const int divider = Sampling->Picture().Divider;
    Sampling->MoveDivider(divider == PresentedDivider
                              ? NormalDivider
                              : int(std::lround(double(divider) * NormalSize.width() / View->Image.Width())));
    View->ImageView->SetOverlayScale(1);
    View->SetImageSize(NormalSize.width(), NormalSize.height());
    View->showNormal();
    View->setGeometry(NormalGeometry);
    View->Scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    View->Scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    View->RenderPlane();
}

bool TPresentation::eventFilter(QObject *watched, QEvent *event)
{
    if (Presenting && (event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonPress)) {
        ShowPointer();
        PointerRest.start();
    }
    return QObject::eventFilter(watched, event);
}

void TPresentation::HidePointer()
{
    if (!Presenting || PointerHidden)
        return;
    PointerHidden = true;
    // Over the view only: an error box or a menu keeps its pointer.
    PointerShape = View->ImageView->cursor();
    View->ImageView->setCursor(Qt::BlankCursor);
}

void TPresentation::ShowPointer()
{
    if (!PointerHidden)
        return;
    PointerHidden = false;
    View->ImageView->setCursor(PointerShape);
}
