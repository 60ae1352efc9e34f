#include "Presentation.h"

#include "ErrorBox.h"
#include "Graph3d.h"
#include "ImageView.h"
#include "LabText.h"
#include "SamplingLab.h"
#include "StandardKeys.h"
#include "ViewParameters.h"

#include <QAction>
#include <QEvent>
#include <QFontInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <vector>

TPresentation::TPresentation(TDraw3D *view, TSamplingLab *sampling)
    : QObject(view)
    , View(view)
    , Sampling(sampling)
{
    PresentAction = new QAction(tr("Presentation mode"), View);
    PresentAction->setObjectName("view.present");
    PresentAction->setShortcuts(StandardKeys(QKeySequence::FullScreen, {QKeySequence(Qt::Key_F11)}));
    PresentAction->setShortcutVisibleInContextMenu(true);
    LeaveAction = new QAction(tr("Leave presentation mode"), View);
    LeaveAction->setObjectName("view.leavePresentation");
    LeaveAction->setShortcuts(StandardKeys(QKeySequence::Cancel, {QKeySequence(Qt::Key_Escape)}));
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
    View->BeforePass = [this] { FitBeforePass(); };
}

namespace {
// The picture on show, resized for a window of another size that shows the
// same x range across and shares its centre height: each pixel takes the old
// pixel under its centre, white where the old picture does not reach. It
// stands in while a costly mode renders the view at the new size, so that
// the window never shows an empty picture.
void ResizeShowingOld(TDraw3D *view, int width, int height)
{
    const Bitmap old = view->Image;
    view->SetImageSize(width, height);
    view->FillImage(255, 255, 255);
    if (old.IsEmpty() || width <= 0 || height <= 0)
        return;
    const double scale = double(width) / old.Width();
    std::vector<int> columns(static_cast<std::size_t>(width));
    for (int c = 0; c < width; ++c)
        columns[std::size_t(c)] = std::min(int((c + 0.5) / scale), old.Width() - 1);
    for (int r = 0; r < height; ++r) {
        const double from = std::floor((r + 0.5 - height / 2.0) / scale + old.Height() / 2.0);
        if (from < 0 || from >= old.Height())
            continue;
        const std::uint8_t *in = old.ScanLine(int(from));
        std::uint8_t *out = view->Image.ScanLine(r);
        for (int c = 0; c < width; ++c)
            std::copy_n(in + 3 * columns[std::size_t(c)], 3, out + 3 * c);
    }
}
} // namespace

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
    PresentedX1 = View->X1;
    PresentedX2 = View->X2;
    NormalDivider = Sampling->Picture().Divider;
    PresentedDivider = int(std::lround(double(NormalDivider) * size.width() / NormalSize.width()));
    Sampling->MoveDivider(PresentedDivider);
    Presenting = true;
    ViewSet = false;
    LeaveAction->setEnabled(true);

    View->Scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    View->Scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ResizeShowingOld(View, size.width(), size.height());
    View->ImageView->SetOverlayScale(OverlayScaleFor(size.height(), View->ImageView->font()));
    ScaleSmallPrint(View->ImageView->OverlayScale());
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

void TPresentation::FitBeforePass()
{
    if (!Presenting || (View->X1 == PresentedX1 && View->X2 == PresentedX2 && View->Y1 == PresentedY1 &&
                        View->Y2 == PresentedY2))
        return;
    ViewSet = true;
    PresentedX1 = View->X1;
    PresentedX2 = View->X2;
    const YBounds fitted =
        FittedYBounds(View->X1, View->X2, View->Y1, View->Y2, View->Image.Width(), View->Image.Height());
    PresentedY1 = View->Y1 = fitted.Y1;
    PresentedY2 = View->Y2 = fitted.Y2;
}

void TPresentation::Leave()
{
    if (!Presenting)
        return;
    Presenting = false;
    LeaveAction->setEnabled(false);
    PointerRest.stop();
    ShowPointer();

    // The window as it was, unless a view was set or the x bounds changed
    // meanwhile: then the new ones with the y bounds fitted to the image again.
    if (!ViewSet && View->X1 == NormalX1 && View->X2 == NormalX2 && View->Y1 == PresentedY1 && View->Y2 == PresentedY2) {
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
    ScaleSmallPrint(1);
    ResizeShowingOld(View, NormalSize.width(), NormalSize.height());
    View->showNormal();
    View->setGeometry(NormalGeometry);
    View->Scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    View->Scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    View->RenderPlane();
}

namespace {
QFont Scaled(QFont font, double scale)
{
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * scale);
    else
        font.setPixelSize(int(std::lround(font.pixelSize() * scale)));
    return font;
}
} // namespace

void TPresentation::ScaleSmallPrint(double scale)
{
    // The fonts as they were, taken when the scaling begins and put back at 1.
    if (!NormalToolTipFont) {
        if (scale == 1)
            return;
        NormalToolTipFont = QToolTip::font();
        SmallPrint.push_back({View->ContextMenu, View->ContextMenu->font()});
        for (QMenu *menu : View->ContextMenu->findChildren<QMenu *>())
            SmallPrint.push_back({menu, menu->font()});
    }
    QToolTip::setFont(scale == 1 ? *NormalToolTipFont : Scaled(*NormalToolTipFont, scale));
    for (const auto &[menu, font] : SmallPrint)
        if (menu)
            menu->setFont(scale == 1 ? font : Scaled(font, scale));
    if (scale == 1) {
        SmallPrint.clear();
        NormalToolTipFont.reset();
    }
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
