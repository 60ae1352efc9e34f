// The scene window and the horizon on the real windows: they follow the view
// and never change it.
#include "Application.h"
#include "ControlPanel.h"
#include "Graph3d.h"
#include "GuiTestMain.h"
#include "HorizonAid.h"
#include "ImageView.h"
#include "Lab.h"
#include "Presentation.h"
#include "LabText.h"
#include "OutsideCamera.h"
#include "RenderView.h"
#include "SamplingLab.h"
#include "SceneWindow.h"
#include "TeachingAids.h"
#include "TestTextures.h"
#include "UnitOfTexture.h"

#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QLineF>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>
#include <QWheelEvent>

#include <cmath>
#include <memory>

class TestSceneWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void opensFromTheMenuAndTheKey();
    void dragsMoveTheCameraAndLeaveTheViewAlone();
    void squareDrawnByTheRenderPass();
    void tilesAroundTheSquareWithRepeat();
    void followsTheRenderAndTheInspector();
    void drawsThePixelsArea();
    void figuresWithoutNegativeZero_data();
    void figuresWithoutNegativeZero();
    void labelsNeverMeet_data();
    void labelsNeverMeet();
    void frameAllShowsTheEyeAndTheSquare();
    void squareHidesWhatLiesBehindIt();
    void scrollsWhenSmaller();
    void horizonMenuItem();
    void horizonDrawnAcrossTheView();
    void presentedAtTheScreensSize();

private:
    void Drag(Qt::MouseButton button, QPoint from, QPoint to);

    std::unique_ptr<TexelvueApplication> App;
    TexelvueLab *Lab = nullptr;
    TSceneWindow *Scene = nullptr;
};

void TestSceneWindow::initTestCase()
{
    App = std::make_unique<TexelvueApplication>();
    QVERIFY(Draw3D && FormOfTexture);
    Lab = new TexelvueLab(Draw3D, FormOfTexture, Control_Panel);
    Scene = Lab->Scene;
    FormOfTexture->SetTexture(SelfNamingTexture(256, 256));
    FormOfTexture->show();
}

void TestSceneWindow::cleanupTestCase()
{
    App.reset();
}

void TestSceneWindow::init()
{
    Scene->close();
    Lab->HorizonLine->ShowHorizonAction->setChecked(false);
    QToolTip::hideText();
}

void TestSceneWindow::Drag(Qt::MouseButton button, QPoint from, QPoint to)
{
    const auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButton which, Qt::MouseButtons held) {
        QMouseEvent event(type, QPointF(at), QPointF(Scene->mapToGlobal(at)), which, held, Qt::NoModifier);
        QApplication::sendEvent(Scene, &event);
    };
    send(QEvent::MouseButtonPress, from, button, button);
    send(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, button);
    send(QEvent::MouseMove, to, Qt::NoButton, button);
    send(QEvent::MouseButtonRelease, to, button, Qt::NoButton);
}

void TestSceneWindow::opensFromTheMenuAndTheKey()
{
    QAction *item = Scene->OpenAction;
    QVERIFY(Draw3D->ContextMenu->actions().contains(item));
    QCOMPARE(item->text(), QString("Scene"));
    QCOMPARE(item->shortcut(), QKeySequence("Ctrl+3"));
    QCOMPARE(Scene->windowTitle(), QString("Scene"));

    QVERIFY(!Scene->isVisible());
    item->trigger();
    QVERIFY(Scene->isVisible());
    QCOMPARE(Scene->Scene.Picture.size(), QSize(600, 600));
    Scene->close(); // hides; the program goes on
    QVERIFY(!Scene->isVisible());
    QVERIFY(Draw3D->isVisible());

    Draw3D->show();
    Draw3D->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Draw3D));
    QTest::keyClick(Draw3D, Qt::Key_3, Qt::ControlModifier);
    QVERIFY(Scene->isVisible());
}

void TestSceneWindow::dragsMoveTheCameraAndLeaveTheViewAlone()
{
    RenderView(30, 25, 50, 0.1);
    const Bitmap before = Draw3D->Image;
    const QList<QRect> places{Draw3D->geometry(), Control_Panel->geometry(), FormOfTexture->geometry()};
    const Vector eye = Draw3D->Eye;

    Scene->OpenAction->trigger();
    const double azimuth = Scene->Scene.Azimuth, elevation = Scene->Scene.Elevation;
    const double distance = Scene->Scene.Distance;
    const QImage first = Scene->Scene.Picture.copy();

    Drag(Qt::LeftButton, {300, 300}, {340, 280}); // 40 right, 20 up: half a degree a pixel
    QCOMPARE(Scene->Scene.Azimuth, std::fmod(azimuth - 20 + 360, 360));
    QCOMPARE(Scene->Scene.Elevation, elevation - 10);
    QVERIFY(Scene->Scene.Picture != first);

    Drag(Qt::RightButton, {300, 300}, {300, 320}); // 20 down: farther, 1 % a pixel
    QVERIFY(std::fabs(Scene->Scene.Distance - distance * std::pow(1.01, 20)) < 1e-9 * distance);
    const double dragged = Scene->Scene.Distance;
    QWheelEvent wheel(QPointF(300, 300), Scene->mapToGlobal(QPointF(300, 300)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Scene, &wheel);
    QVERIFY(std::fabs(Scene->Scene.Distance - dragged * 0.9) < 1e-9 * dragged);

    Scene->close();
    // The view is as it was, byte for byte, and renders the same again.
    QVERIFY(Draw3D->Image == before);
    QCOMPARE((QList<QRect>{Draw3D->geometry(), Control_Panel->geometry(), FormOfTexture->geometry()}), places);
    QCOMPARE(Draw3D->Eye.x, eye.x);
    Scene->OpenAction->trigger();
    Draw3D->RenderPlane();
    QVERIFY(Draw3D->Image == before);
}

void TestSceneWindow::squareDrawnByTheRenderPass()
{
    // The square in the scene is the render pass's own picture from the
    // outside camera: the reference loop from the same place gives its bytes.
    RenderView(30, 25, 50, 0.1);
    Scene->OpenAction->trigger();
    ViewState reference = SquareWindowView(Scene->Scene.Azimuth, Scene->Scene.Elevation, Scene->Scene.Distance,
                                           TScenePicture::HalfWindow);
    reference.RenderPlaneReference(&FormOfTexture->Texture);
    QVERIFY(Scene->Scene.Camera.Image == reference.Image);
}

// With the texture repeated over the plane the scene shows the 3 x 3 tiles
// around the square, as the view's nearest pass draws them, and white beyond.
void TestSceneWindow::tilesAroundTheSquareWithRepeat()
{
    RenderView(30, 25, 50, 0.1);
    Scene->OpenAction->trigger();
    const auto shown = [this](double x, double y) {
        const ImagePoint p = ProjectToImage(Scene->Scene.Camera, {x, y, 0});
        const Bitmap &image = Scene->Scene.Camera.Image;
        if (!p.Defined || p.Column < 0 || p.Row < 0 || p.Column >= image.Width() || p.Row >= image.Height())
            return QColor();
        const std::uint8_t *pixel = image.ScanLine(int(p.Row)) + 3 * int(p.Column);
        return QColor(pixel[2], pixel[1], pixel[0]);
    };
    // The self-naming texture's texel (blue, green) near a plane point: the
    // scene's pixel there lies within a few texels of it (one of its pixels spans about two).
    const auto near = [](const QColor &colour, int blue, int green) {
        return colour.red() == 90 && std::abs(colour.blue() - blue) <= 6 && std::abs(colour.green() - green) <= 6;
    };
    // Tile (1, 1) at (20.3, 15.3): u = 30.3 * 12.8 = 387.84, texel
    // (387 - 256, 323 - 256) = (131, 67); tile (-1, 0) at (-24.3, -4.3):
    // texel (-183 + 256, 73) = (73, 73) roughly. Beyond the tiles, (40, 0).
    QCOMPARE(shown(20.3, 15.3), QColor(Qt::white));
    QCOMPARE(shown(40, 0), QColor(Qt::white));
    QAction *repeat = Lab->Sampling->Action("sampling.repeat");
    repeat->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(Scene->Scene.Repeat, 30000);
    QVERIFY2(near(shown(20.3, 15.3), 131, 67), qPrintable(shown(20.3, 15.3).name()));
    QVERIFY2(near(shown(-24.3, -4.3), 73, 73), qPrintable(shown(-24.3, -4.3).name()));
    QCOMPARE(shown(40, 0), QColor(Qt::white));
    repeat->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!Scene->Scene.Repeat, 30000);
    QCOMPARE(shown(20.3, 15.3), QColor(Qt::white));
}

void TestSceneWindow::followsTheRenderAndTheInspector()
{
    RenderView(30, 25, 50, 0.1);
    Scene->OpenAction->trigger();
    const QImage plain = Scene->Scene.Picture.copy();

    // Hovering the bottom-left pixel draws its line and marks its hit point,
    // (6.354, 8.425), with a ring whose middle stays white.
    TImageView *image = Draw3D->ImageView;
    QHelpEvent hover(QEvent::ToolTip, QPoint(0, 599), image->mapToGlobal(QPoint(0, 599)));
    QApplication::sendEvent(image, &hover);
    QVERIFY(QToolTip::isVisible());
    const QImage inspected = Scene->Scene.Picture.copy();
    QVERIFY(inspected != plain);
    const PixelMapping m = MapPixel(*Draw3D, &FormOfTexture->Texture, 0, 599);
    const ImagePoint hit = ProjectToImage(Scene->Scene.Camera, {m.PlaneX, m.PlaneY, 0});
    QVERIFY(hit.InFront);
    const QPoint at(int(hit.Column), int(hit.Row));
    QCOMPARE(inspected.pixelColor(at), QColor(Qt::white));
    QVERIFY(plain.pixelColor(at) != QColor(Qt::white)); // the texture shows there without the mark

    // The next render ends the inspection and draws the new view's scene.
    RenderView(120, 40, 35, 0.3);
    const QImage next = Scene->Scene.Picture.copy();
    QVERIFY(next != inspected && next != plain);
    // The new eye is marked where the outside camera sees it: black in the middle.
    const ImagePoint eye = ProjectToImage(Scene->Scene.Camera, Draw3D->Eye);
    QVERIFY(eye.InFront);
    QCOMPARE(next.pixelColor(int(eye.Column), int(eye.Row)), QColor(Qt::black));
}

// A grazing pixel's area on the plane, some world units long, outlined.
void TestSceneWindow::drawsThePixelsArea()
{
    RenderView(35, 4, 45, 1.2);
    Scene->OpenAction->trigger();
    Scene->FrameAllAction->trigger();
    const QImage plain = Scene->Scene.Picture.copy();
    // From the bottom up, the first pixel of the middle column whose area has
    // a diagonal of 8 world units (the square is 20 units across).
    const Bitmap &texture = FormOfTexture->Texture;
    const int Wt = texture.Width(), Ht = texture.Height();
    QPoint pixel(300, 599);
    std::vector<TexturePoint> area;
    for (; pixel.y() > 0; pixel.ry()--) {
        area = PixelPreimage(*Draw3D, Wt, Ht, pixel.x(), pixel.y(), 1e6);
        const double perUnit = Wt / (Draw3D->TexX2 - Draw3D->TexX1);
        if (area.size() == 4 && std::hypot(area[2].Column - area[0].Column, area[2].Row - area[0].Row) > 8 * perUnit)
            break;
    }
    QCOMPARE(area.size(), std::size_t(4));
    QHelpEvent hover(QEvent::ToolTip, pixel, Draw3D->ImageView->mapToGlobal(pixel));
    QApplication::sendEvent(Draw3D->ImageView, &hover);
    const QImage picture = Scene->Scene.Picture.copy();
    // The outline's colour where the outside camera sees the area's corners
    // (the pixel's line runs along the area and hides much of its long sides).
    const auto outlined = [&](const QImage &image) {
        int found = 0;
        for (const TexturePoint &point : area) {
            const Vector P{Draw3D->TexX1 + point.Column * (Draw3D->TexX2 - Draw3D->TexX1) / Wt,
                           Draw3D->TexY1 + point.Row * (Draw3D->TexY2 - Draw3D->TexY1) / Ht, 0};
            const ImagePoint at = ProjectToImage(Scene->Scene.Camera, P);
            for (int dy = -3; dy <= 3; ++dy)
                for (int dx = -3; dx <= 3; ++dx) {
                    const QColor c = image.pixelColor(int(at.Column) + dx, int(at.Row) + dy);
                    found += c.red() < 40 && std::abs(c.green() - 150) < 40 && std::abs(c.blue() - 170) < 40;
                }
        }
        return found;
    };
    QVERIFY2(outlined(picture) > 4, qPrintable(QString::number(outlined(picture))));
    QCOMPARE(outlined(plain), 0);
}

void TestSceneWindow::figuresWithoutNegativeZero_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("fixed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("tiny negative rounds to zero") << -1e-9 << 6 << "0.000000" << "0.000000";
    QTest::newRow("negative zero") << -0.0 << 3 << "0.000" << "0.000";
    QTest::newRow("rounds to zero at one decimal") << -0.04 << 1 << "0.0" << "0.0";
    QTest::newRow("a true negative keeps its sign") << -0.05 << 2 << "-0.05" << QString("%1").arg(QChar(0x2212)) + "0.05";
    QTest::newRow("whole negative") << -25.0 << 0 << "-25" << QString(QChar(0x2212)) + "25";
}

void TestSceneWindow::figuresWithoutNegativeZero()
{
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(QString, fixed);
    QFETCH(QString, shown);
    QCOMPARE(FixedFigure(value, decimals), fixed);
    QCOMPARE(Figure(value, decimals), shown);
}

void TestSceneWindow::labelsNeverMeet_data()
{
    QTest::addColumn<double>("alfa");
    QTest::addColumn<double>("beta");
    QTest::addColumn<double>("distance");
    QTest::addColumn<bool>("inspect");
    QTest::newRow("eye straight above") << 30.0 << 90.0 << 50.0 << true;
    QTest::newRow("eye below the plane") << 30.0 << -30.0 << 50.0 << true;
    QTest::newRow("grazing view") << 200.0 << 3.0 << 40.0 << true;
    QTest::newRow("default view, no pixel inspected") << 30.0 << 25.0 << 50.0 << false;
}

void TestSceneWindow::labelsNeverMeet()
{
    QFETCH(double, alfa);
    QFETCH(double, beta);
    QFETCH(double, distance);
    QFETCH(bool, inspect);
    RenderView(alfa, beta, distance, 0.1);
    Scene->OpenAction->trigger();
    Scene->FrameAllAction->trigger();
    if (inspect) {
        QHelpEvent hover(QEvent::ToolTip, QPoint(300, 420), Draw3D->ImageView->mapToGlobal(QPoint(300, 420)));
        QApplication::sendEvent(Draw3D->ImageView, &hover);
    }
    const std::vector<QRectF> &boxes = Scene->Scene.LabelBoxes;
    // Captions (4 lines), legend (6 entries), the axes' names and O, E, α and β.
    QVERIFY2(boxes.size() >= 4 + 6 + 4 + 3, qPrintable(QString::number(boxes.size())));
    const QRectF picture(QPointF(0, 0), QSizeF(Scene->Scene.Picture.size()));
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        QVERIFY(picture.contains(boxes[i]));
        // 11 points on the test's 96-dpi screen: 14.7 pixels of text, 6 of margin.
        QVERIFY(boxes[i].height() >= 14.6 + 6);
        for (std::size_t j = i + 1; j < boxes.size(); ++j)
            QVERIFY2(!boxes[i].intersects(boxes[j]), qPrintable(QString("label %1 meets label %2").arg(i).arg(j)));
    }
}

void TestSceneWindow::frameAllShowsTheEyeAndTheSquare()
{
    // A far eye: Home moves the camera back until the eye and the square's
    // corners show between the caption and the legend, and no farther than
    // needed: 5 % nearer, something is out.
    RenderView(60, 35, 180, 0.1);
    Scene->OpenAction->trigger();
    Scene->Scene.Distance = 20;
    QCOMPARE(Scene->FrameAllAction->shortcut(), QKeySequence(Qt::Key_Home));
    Scene->FrameAllAction->trigger();
    const double framed = Scene->Scene.Distance;
    QVERIFY(framed > 20);
    const QRectF free = Scene->Scene.FreeArea();
    const auto shown = [&](const ViewState &camera) {
        for (const Vector P : {Draw3D->Eye, Vector{-10, -10, 0}, Vector{10, -10, 0}, Vector{10, 10, 0}, Vector{-10, 10, 0}}) {
            const ImagePoint p = ProjectToImage(camera, P);
            if (!p.InFront || !free.contains(QPointF(p.Column, p.Row)))
                return false;
        }
        return true;
    };
    QVERIFY(shown(Scene->Scene.Camera));
    const ImagePoint eye = ProjectToImage(Scene->Scene.Camera, Draw3D->Eye);
    QVERIFY(!Scene->Scene.InsetBox().contains(QPointF(eye.Column, eye.Row)));
    ViewState nearer;
    nearer.SetImageSize(600, 600);
    AimOutsideCamera(nearer, Scene->Scene.Azimuth, Scene->Scene.Elevation, framed / 1.05, TScenePicture::HalfWindow);
    QVERIFY(!shown(nearer));
}

void TestSceneWindow::squareHidesWhatLiesBehindIt()
{
    // The eye almost straight below the origin. From a camera above the
    // plane the textured square lies between them: the eye's black dot shows
    // faint over the texture. From a camera below, nothing hides it: black.
    RenderView(30, -85, 30, 0.1);
    Scene->OpenAction->trigger();
    for (const double elevation : {75.0, -75.0}) {
        Scene->Scene.Azimuth = 120;
        Scene->Scene.Elevation = elevation;
        Scene->Scene.Distance = 70;
        Scene->Redraw();
        const ImagePoint eye = ProjectToImage(Scene->Scene.Camera, Draw3D->Eye);
        QVERIFY(eye.InFront);
        const QColor seen = Scene->Scene.Picture.pixelColor(int(eye.Column), int(eye.Row));
        if (elevation > 0) {
            const std::uint8_t *texel = Scene->Scene.Camera.Image.ScanLine(int(eye.Row)) + 3 * int(eye.Column);
            QVERIFY2(texel[0] != 255 || texel[1] != 255 || texel[2] != 255, "the square lies behind the eye's dot");
            // Faint black over the texel (and the faint edges that meet at
            // the eye): at least a third of the texel's brightness is left.
            const int texelSum = texel[0] + texel[1] + texel[2];
            QVERIFY2(3 * (seen.red() + seen.green() + seen.blue()) >= texelSum,
                     qPrintable(QString("%1 over a texel of %2").arg(seen.name()).arg(texelSum)));
        } else {
            QCOMPARE(seen, QColor(Qt::black));
        }
    }
}

void TestSceneWindow::scrollsWhenSmaller()
{
    Scene->OpenAction->trigger();
    Scene->resize(300, 250);
    QTRY_VERIFY(Scene->Scroller->horizontalScrollBar()->maximum() > 0);
    QVERIFY(Scene->Scroller->verticalScrollBar()->maximum() > 0);
    Scene->resize(600, 600);
    QTRY_COMPARE(Scene->Scroller->verticalScrollBar()->maximum(), 0);
}

void TestSceneWindow::horizonMenuItem()
{
    QAction *item = Lab->HorizonLine->ShowHorizonAction;
    QVERIFY(Draw3D->ContextMenu->actions().contains(item));
    QCOMPARE(item->text(), QString("Show horizon"));
    QCOMPARE(item->objectName(), QString("overlay.horizon"));
    QVERIFY(item->isCheckable());
    QVERIFY(!item->isChecked());
}

void TestSceneWindow::horizonDrawnAcrossTheView()
{
    // A low eye and a wide window: the horizon runs across row 297.38.
    RenderView(45, 2, 10, 4);
    const Bitmap bytes = Draw3D->Image;
    const QImage bare = Draw3D->ImageView->grab().toImage();
    Lab->HorizonLine->ShowHorizonAction->setChecked(true);
    const QImage shown = Draw3D->ImageView->grab().toImage();
    for (const int column : {50, 300, 550}) {
        const QColor line = shown.pixelColor(column, 297);
        QVERIFY2(line != bare.pixelColor(column, 297), qPrintable(QString("column %1").arg(column)));
        QVERIFY(line.green() > line.red() + 40 && line.blue() > line.red() + 40); // the horizon's teal
        QCOMPARE(shown.pixelColor(column, 292), bare.pixelColor(column, 292));
        QCOMPARE(shown.pixelColor(column, 302), bare.pixelColor(column, 302));
    }
    QVERIFY(Draw3D->Image == bytes); // over the picture, never into it
    // Its label sits at the right end, clear of the captions and legends at the top left.
    QCOMPARE(shown.copy(0, 0, 300, 290), bare.copy(0, 0, 300, 290));
    QVERIFY(shown.copy(450, 270, 150, 24) != bare.copy(450, 270, 150, 24));

    // The default view's horizon lies above the picture: a note says so at the
    // top, and the rows below it stay as they are.
    RenderView(30, 25, 50, 0.1);
    const QImage defaultBare = Draw3D->ImageView->grab().toImage();
    Lab->HorizonLine->ShowHorizonAction->setChecked(false);
    const QImage defaultOff = Draw3D->ImageView->grab().toImage();
    QVERIFY(defaultBare.copy(0, 0, 600, 28) != defaultOff.copy(0, 0, 600, 28));
    QVERIFY(defaultBare.copy(0, 28, 600, 572) == defaultOff.copy(0, 28, 600, 572));
}

// F11 in the scene window: the scene at the screen's size, framed, its
// square not stretched (its window fitted to the screen's aspect), its labels
// apart; F11 again brings the 600 x 600 picture back as it was.
void TestSceneWindow::presentedAtTheScreensSize()
{
    RenderView(30, 25, 50, 0.1);
    Scene->OpenAction->trigger();
    Scene->FrameAllAction->trigger();
    const QImage before = Scene->Scene.Picture;
    QCOMPARE(before.size(), QSize(600, 600));
    const double captionHeight = Scene->Scene.LabelBoxes.front().height();
    Scene->PresentAction->trigger();
    QVERIFY(Scene->Presenting());
    const QSize screen = Scene->screen()->size();
    QCOMPARE(Scene->Scene.Picture.size(), screen);
    const ViewState &camera = Scene->Scene.Camera;
    QCOMPARE(camera.ScaleX, camera.ScaleY); // square pixels: the square is not stretched
    const std::vector<QRectF> &boxes = Scene->Scene.LabelBoxes;
    // The labels grow as presentation mode's do.
    const double scale = TPresentation::OverlayScaleFor(screen.height(), Scene->font());
    QVERIFY(scale > 1);
    QVERIFY(boxes.front().height() >= (captionHeight - 6) * scale);
    const QRectF picture(QPointF(0, 0), QSizeF(screen));
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        QVERIFY(picture.contains(boxes[i]));
        for (std::size_t j = i + 1; j < boxes.size(); ++j)
            QVERIFY(!boxes[i].intersects(boxes[j]));
    }
    Scene->PresentAction->trigger();
    QVERIFY(!Scene->Presenting());
    QVERIFY(Scene->Scene.Picture == before);
    Scene->close();
}

TEXELVUE_GUI_TEST_MAIN(TestSceneWindow)
#include "tst_scene_window.moc"
