// Presentation mode on a 1280 x 800 screen (the offscreen platform's screen
// set by tests/data/screen-1280x800.json): the view rendered at the screen's
// size with the window fitted to it, the labels scaled, the pointer hidden
// while still, and the 600 x 600 picture back byte for byte on leaving.
#include "Application.h"
#include "ControlPanel.h"
#include "GuiTestMain.h"
#include "Graph3d.h"
#include "ImageView.h"
#include "HeatLayout.h"
#include "HorizonAid.h"
#include "Lab.h"
#include "NavigationKeys.h"
#include "PathPlayer.h"
#include "LabText.h"
#include "PictureFiles.h"
#include "Presentation.h"
#include "SamplingLab.h"
#include "SamplingPictures.h"
#include "TestTextures.h"
#include "UnitOfTexture.h"
#include "ViewFiles.h"
#include "ViewHistory.h"
#include "ViewParameters.h"

#include <QFontInfo>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QScreen>
#include <QTemporaryDir>
#include <QMenu>
#include <QTest>
#include <QToolTip>

#include <memory>

Q_DECLARE_METATYPE(SamplingChoices)

namespace {
constexpr int ScreenWidth = 1280, ScreenHeight = 800;

// The view's picture as the core renders it at `width` x `height` with the window y1..y2.
Bitmap CoreRender(const LabPicture &picture, double alfa, int width, int height, double y1, double y2)
{
    ViewState view;
    view.SetImageSize(width, height);
    SetViewParameters(view, {alfa, 25, 50, -0.1, 0.1, y1, y2});
    MipPyramid pyramid;
    RenderLabPicture(view, &FormOfTexture->Texture, picture, pyramid);
    return view.Image;
}

// How many rows the overlays change: for a picture of one mode, the height
// of its mode's caption.
int OverlayRows(TImageView *view, const Bitmap &picture)
{
    const QImage shown = PictureShownBy(view);
    const QImage plain = PictureOfBitmap(picture);
    const std::size_t bytes = 3 * std::size_t(picture.Width());
    int first = -1, last = -1;
    for (int row = 0; row < shown.height(); ++row)
        if (std::memcmp(shown.constScanLine(row), plain.constScanLine(row), bytes) != 0) {
            first = first < 0 ? row : first;
            last = row;
        }
    return first < 0 ? 0 : last - first + 1;
}
} // namespace

class TestPresentation : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void enterAndLeave_data();
    void enterAndLeave();
    void dragAndKeysThere();
    void everyWayOfSettingAViewKeepsTheFit_data();
    void everyWayOfSettingAViewKeepsTheFit();
    void heatMapLabelsWholeAndApart_data();
    void heatMapLabelsWholeAndApart();

private:
    void Start(double alfa);
    void WaitForPicture();
    void Move(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons);

    std::unique_ptr<TexelvueApplication> App;
    TexelvueLab *Lab = nullptr;
};

void TestPresentation::initTestCase()
{
    App = std::make_unique<TexelvueApplication>();
    Lab = new TexelvueLab(Draw3D, FormOfTexture, Control_Panel);
    FormOfTexture->SetTexture(SelfNamingTexture(64, 32));
    Draw3D->show();
    Draw3D->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Draw3D));
    QCOMPARE(Draw3D->screen()->size(), QSize(ScreenWidth, ScreenHeight));
}

void TestPresentation::cleanupTestCase()
{
    App.reset();
}

void TestPresentation::Start(double alfa)
{
    SetViewParameters(*Draw3D, {alfa, 25, 50, -0.1, 0.1, -0.1, 0.1});
    Draw3D->RenderPlane();
    WaitForPicture();
}

void TestPresentation::WaitForPicture()
{
    QTRY_VERIFY_WITH_TIMEOUT(!Lab->Sampling->Computing() && Draw3D->PassComplete, 30000);
}

void TestPresentation::Move(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QWidget *image = Draw3D->ImageView;
    QMouseEvent event(type, QPointF(at), QPointF(image->mapToGlobal(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(image, &event);
}

void TestPresentation::enterAndLeave_data()
{
    QTest::addColumn<SamplingChoices>("choices");
    QTest::newRow("nearest, the program's own pass") << SamplingChoices{};
    QTest::newRow("bilinear, through the worker, captioned")
        << SamplingChoices{{SamplingMode::Bilinear, 8, 4}, std::nullopt, false, false};
    QTest::newRow("bilinear against mipmap, the divider at the middle")
        << SamplingChoices{{SamplingMode::Bilinear, 8, 4}, SamplingMode::Mipmap, false, false};
}

void TestPresentation::enterAndLeave()
{
    QFETCH(SamplingChoices, choices);
    const auto reset = qScopeGuard([this] {
        Lab->Presenter->Leave();
        Lab->Sampling->SetChoices({});
    });
    Lab->Sampling->SetChoices(choices);
    Start(30);
    const Bitmap normal = Draw3D->Image;
    QCOMPARE(normal.Width(), 600);
    const int normalLabel = OverlayRows(Draw3D->ImageView, normal);

    const QFont normalTip = QToolTip::font(), normalMenu = Draw3D->ContextMenu->font();
    QTest::keyClick(Draw3D, Qt::Key_F11);
    QVERIFY(Lab->Presenter->Active());
    // Until the worker's picture comes, the old one stands in, enlarged about
    // the centre: never an empty picture. Pixel (640, 400)'s centre lies over
    // old pixel (300, 300): 640.5 * 600 / 1280 = 300.23, 0.5 * 600 / 1280 + 300.
    const auto centre = [](const Bitmap &picture, int column, int row) {
        const std::uint8_t *pixel = picture.ScanLine(row) + 3 * column;
        return QColor(pixel[2], pixel[1], pixel[0]);
    };
    const bool worker = choices.Mode != SamplingMode::Nearest || choices.Compare;
    QCOMPARE(Lab->Sampling->Computing(), worker);
    if (worker)
        QCOMPARE(centre(Draw3D->Image, ScreenWidth / 2, ScreenHeight / 2), centre(normal, 300, 300));
    WaitForPicture();
    // The window -0.1..0.1 across keeps its centre and is fitted to 1280 x 800:
    // 0.2 * 800 / 1280 = 0.125 high.
    QCOMPARE(Draw3D->Y1, -0.0625);
    QCOMPARE(Draw3D->Y2, 0.0625);
    LabPicture picture;
    picture.Sampling = {choices.Mode, choices.MaxAniso, choices.Samples};
    if (choices.Compare) {
        picture.Right = SamplingOptions{*choices.Compare, choices.MaxAniso, choices.Samples};
        picture.Divider = ScreenWidth / 2; // 300 of 600
    }
    QVERIFY(Draw3D->Image == CoreRender(picture, 30, ScreenWidth, ScreenHeight, -0.0625, 0.0625));
    QTRY_COMPARE(Draw3D->ImageView->size(), QSize(ScreenWidth, ScreenHeight));

    // Text at least 1/40 of the picture's height, and drawn that large.
    const double scale = Draw3D->ImageView->OverlayScale();
    QVERIFY(QFontInfo(LabelFont(Draw3D->ImageView->font())).pixelSize() * scale >= ScreenHeight / 40.0);
    if (choices.Mode != SamplingMode::Nearest && !choices.Compare) {
        QVERIFY(normalLabel > 0);
        const int presented = OverlayRows(Draw3D->ImageView, Draw3D->Image);
        QVERIFY2(presented >= normalLabel * scale - 2,
                 qPrintable(QString("%1 rows at 600, %2 presenting").arg(normalLabel).arg(presented)));
    }

    // The tooltips (the inspector's) and the menus grow with the labels.
    QCOMPARE(QToolTip::font().pointSizeF(), normalTip.pointSizeF() * scale);
    QCOMPARE(Draw3D->ContextMenu->font().pointSizeF(), normalMenu.pointSizeF() * scale);
    for (QMenu *menu : Draw3D->ContextMenu->findChildren<QMenu *>())
        QCOMPARE(menu->font().pointSizeF(), normalMenu.pointSizeF() * scale);

    const Bitmap presented = Draw3D->Image;
    QTest::keyClick(Draw3D, Qt::Key_Escape);
    QVERIFY(!Lab->Presenter->Active());
    QCOMPARE(Lab->Sampling->Computing(), worker);
    // Pixel (300, 300)'s centre lies over presented pixel (641, 401):
    // 300.5 * 1280 / 600 = 641.07 across, (300.5 - 300) * 1280 / 600 + 400 = 401.07 down.
    if (worker)
        QCOMPARE(centre(Draw3D->Image, 300, 300), centre(presented, 641, 401));
    WaitForPicture();
    QCOMPARE(Draw3D->Y1, -0.1);
    QCOMPARE(Draw3D->Y2, 0.1);
    QCOMPARE(Lab->Sampling->Picture().Divider, 300);
    QCOMPARE(Draw3D->ImageView->OverlayScale(), 1.0);
    QCOMPARE(QToolTip::font(), normalTip);
    QCOMPARE(Draw3D->ContextMenu->font(), normalMenu);
    QVERIFY(Draw3D->Image == normal);
}

// A drag turns the eye there as in the window; the pointer hides while still
// and comes back when moved; leaving keeps the turned view at 600 x 600.
void TestPresentation::dragAndKeysThere()
{
    const auto reset = qScopeGuard([this] {
        Lab->Presenter->Leave();
        Lab->Sampling->SetChoices({});
    });
    Start(30);
    QTest::keyClick(Draw3D, Qt::Key_F11);
    WaitForPicture();
    QTRY_COMPARE(Draw3D->ImageView->cursor().shape(), Qt::BlankCursor);
    Move(QEvent::MouseMove, {640, 400}, Qt::NoButton, Qt::NoButton);
    QCOMPARE(Draw3D->ImageView->cursor().shape(), Qt::ArrowCursor);

    Move(QEvent::MouseButtonPress, {640, 400}, Qt::LeftButton, Qt::LeftButton);
    Move(QEvent::MouseMove, {600, 400}, Qt::NoButton, Qt::LeftButton);
    Move(QEvent::MouseButtonRelease, {600, 400}, Qt::LeftButton, Qt::NoButton);
    WaitForPicture();
    const double alfa = Draw3D->AlfaView;
    QVERIFY(alfa != 30);
    QCOMPARE(Draw3D->Image.Width(), ScreenWidth);
    QVERIFY(Draw3D->Image == CoreRender({}, alfa, ScreenWidth, ScreenHeight, -0.0625, 0.0625));
    // Keys 1 to 7 pick the modes there too.
    QTest::keyClick(Draw3D, Qt::Key_2);
    WaitForPicture();
    QCOMPARE(Lab->Sampling->Choices().Mode, SamplingMode::Bilinear);
    LabPicture bilinear;
    bilinear.Sampling.Mode = SamplingMode::Bilinear;
    QVERIFY(Draw3D->Image == CoreRender(bilinear, alfa, ScreenWidth, ScreenHeight, -0.0625, 0.0625));

    QTest::keyClick(Draw3D, Qt::Key_F11);
    WaitForPicture();
    QCOMPARE(Draw3D->Image.Width(), 600);
    QVERIFY(Draw3D->Image == CoreRender(bilinear, alfa, 600, 600, -0.1, 0.1));
}

void TestPresentation::everyWayOfSettingAViewKeepsTheFit_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<double>("alfa"); // of the view it sets
    QTest::newRow("Home: the start view") << "home" << 30.0;
    QTest::newRow("Start with the panel's fields") << "start" << 35.0;
    QTest::newRow("Open view… of a view saved at 600 x 600") << "open" << 50.0;
    QTest::newRow("Play path to its last keyframe") << "path" << 55.0;
    QTest::newRow("Undo to the view before presenting") << "undo" << 40.0;
}

// However the view is set while presenting, its window -0.1..0.1 square is
// fitted to the screen before the pass: the picture, the view a save records
// and the figures are those of the fitted window, never the squashed one.
void TestPresentation::everyWayOfSettingAViewKeepsTheFit()
{
    QFETCH(QString, way);
    QFETCH(double, alfa);
    const auto reset = qScopeGuard([this] {
        Lab->Presenter->Leave();
        while (Lab->Paths->Path().Keyframes.size() > 0)
            Lab->Paths->RemoveKeyframe(0);
    });
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString viewFile = folder.filePath("view.json");
    if (way == "open") {
        Start(50);
        Lab->Files->SaveViewTo(viewFile);
    } else if (way == "path") {
        Start(50);
        Lab->Paths->AddCurrentView();
        Start(55);
        Lab->Paths->AddCurrentView();
        Lab->Paths->SetSeconds(0, 0.2);
    }
    Start(40);
    QTest::keyClick(Draw3D, Qt::Key_F11);
    WaitForPicture();
    QCOMPARE(Draw3D->Y1, -0.0625);

    if (way == "home") {
        Lab->Keys->HomeAction->trigger();
    } else if (way == "start") {
        Control_Panel->ShowParameters({35, 25, 50, -0.1, 0.1, -0.1, 0.1});
        Control_Panel->Plocha();
    } else if (way == "open") {
        Lab->Files->OpenViewFrom(viewFile);
    } else if (way == "path") {
        Lab->Paths->Play();
        QTRY_VERIFY_WITH_TIMEOUT(!Lab->Paths->Playing(), 30000);
    } else {
        Lab->History->Undo();
    }
    WaitForPicture();
    QCOMPARE(Draw3D->AlfaView, alfa);
    QCOMPARE(Draw3D->Y1, -0.0625);
    QCOMPARE(Draw3D->Y2, 0.0625);
    QCOMPARE(Draw3D->Image.Width(), ScreenWidth);
    QVERIFY(Draw3D->Image == CoreRender({}, alfa, ScreenWidth, ScreenHeight, -0.0625, 0.0625));
    const SavedView saved = Lab->Files->CurrentView();
    QCOMPARE(saved.Figures.Y1, -0.0625);
    QCOMPARE(saved.Figures.Y2, 0.0625);

    // Leaving fits the set view's window to 600 x 600 again.
    QTest::keyClick(Draw3D, Qt::Key_Escape);
    WaitForPicture();
    QCOMPARE(Draw3D->Y1, -0.1);
    QCOMPARE(Draw3D->Y2, 0.1);
    QVERIFY(Draw3D->Image == CoreRender({}, alfa, 600, 600, -0.1, 0.1));
}

void TestPresentation::heatMapLabelsWholeAndApart_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("split");
    QTest::addColumn<bool>("repeat");
    for (const QSize size : {QSize(600, 600), QSize(1280, 720), QSize(1920, 1080)}) {
        const QString name = QString("%1 x %2").arg(size.width()).arg(size.height());
        QTest::newRow(qPrintable(name + ", one mode")) << size << false << false;
        QTest::newRow(qPrintable(name + ", split, tiled plane")) << size << true << true;
    }
}

// The heat map's caption, scale and side labels, and the horizon's label, at
// the sizes a lecture shows them (the overlays scaled as presentation mode
// scales them): every text whole inside its box, every box inside the
// picture, no two meeting, and the divider's line off the caption.
void TestPresentation::heatMapLabelsWholeAndApart()
{
    QFETCH(QSize, size);
    QFETCH(bool, split);
    QFETCH(bool, repeat);
    const auto reset = qScopeGuard([this] {
        Lab->Sampling->SetChoices({});
        Lab->HorizonLine->ShowHorizonAction->setChecked(false);
        Draw3D->ImageView->SetOverlayScale(1);
        Draw3D->SetImageSize(600, 600);
    });
    Draw3D->SetImageSize(size.width(), size.height());
    const double scale = TPresentation::OverlayScaleFor(size.height(), Draw3D->ImageView->font());
    Draw3D->ImageView->SetOverlayScale(scale);
    SamplingChoices choices{{SamplingMode::Anisotropic, 16, 4}, std::nullopt, false, true};
    choices.Repeat = repeat;
    if (split)
        choices.Compare = SamplingMode::Ewa;
    Lab->Sampling->SetChoices(choices);
    Lab->Sampling->MoveDivider(size.width() / 2);
    Lab->HorizonLine->ShowHorizonAction->setChecked(true);
    const YBounds fitted = FittedYBounds(-0.1, 0.1, -0.1, 0.1, size.width(), size.height());
    SetViewParameters(*Draw3D, {30, 25, 50, -0.1, 0.1, fitted.Y1, fitted.Y2});
    Draw3D->RenderPlane();
    WaitForPicture();
    PictureShownBy(Draw3D->ImageView); // paints the overlays, which places the horizon's label

    const QFontMetrics metrics(LabelFont(Draw3D->ImageView->font()), Draw3D->ImageView);
    const QSize area = Draw3D->ImageView->OverlayArea().toSize();
    const HeatLayout layout = LayOutHeatMap(metrics, *Lab->Sampling->DrawnPicture(), Lab->Sampling->Facts(), area,
                                            qRound(Lab->Sampling->Picture().Divider / scale));
    const QRect picture(QPoint(0, 0), area);
    QVERIFY(layout.CaptionText.contains(repeat ? "the tiled plane covers" : "the square covers"));
    QVERIFY(layout.OutsideText.endsWith(repeat ? "covers the plane here" : "covers the square here"));
    const QRect wrapped = metrics.boundingRect(layout.Caption, HeatCaptionFlags, layout.CaptionText);
    QVERIFY2(layout.Caption.contains(wrapped), qPrintable(layout.CaptionText));
    QVERIFY(metrics.horizontalAdvance(layout.OutsideText) <= layout.Outside.width());
    QVERIFY(layout.ScaleGround.contains(layout.Outside) && layout.ScaleGround.contains(layout.Bar));
    for (const auto &[box, text] : layout.Ticks)
        QVERIFY(layout.ScaleGround.contains(box) && metrics.horizontalAdvance(text) <= box.width());
    QCOMPARE(bool(layout.LeftLabel), split);
    if (split) {
        QVERIFY(metrics.horizontalAdvance(layout.LeftText) <= layout.LeftLabel->width());
        QVERIFY(metrics.horizontalAdvance(layout.RightText) <= layout.RightLabel->width());
    }
    std::vector<QRectF> boxes;
    for (const QRect &box : layout.Boxes())
        boxes.push_back(box);
    QVERIFY(Lab->HorizonLine->LabelDrawn);
    boxes.push_back(*Lab->HorizonLine->LabelDrawn);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        QVERIFY2(QRectF(picture).contains(boxes[i]), qPrintable(QString("box %1 leaves the picture").arg(i)));
        for (std::size_t j = i + 1; j < boxes.size(); ++j)
            QVERIFY2(!boxes[i].intersects(boxes[j]), qPrintable(QString("boxes %1 and %2 meet").arg(i).arg(j)));
    }
}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" TEXELVUE_TEST_DATA "/screen-1280x800.json");
    QApplication application(argc, argv);
    PointDefaultTextureAtClosedPort();
    TestPresentation test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_presentation.moc"
