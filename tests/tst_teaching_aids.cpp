// The pixel inspector and the view footprint on the real windows, driven with
// the events that the window system sends (tooltip requests, leaving, presses).
#include "Application.h"
#include "ControlPanel.h"
#include "Errors.h"
#include "Graph3d.h"
#include "Graph3dMouse.h"
#include "HeatPixel.h"
#include "GuiTestMain.h"
#include "ImageView.h"
#include "Lab.h"
#include "Loupe.h"
#include "PictureFiles.h"
#include "RenderView.h"
#include "SamplingLab.h"
#include "TeachingAids.h"
#include "TestTextures.h"
#include "UnitOfTexture.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTest>
#include <QToolTip>

#include <memory>
#include <optional>

namespace {
// The view state's figures that a render pass leaves behind.
QList<double> Figures(const ViewState &view)
{
    // The list is compared whole before and after a hover, so a change in one entry is enough to
    // fail the test; TexelR is widened to fit a list of doubles.
    return {view.AlfaView, view.BetaView, view.CenterDist, view.Eye.x,     view.Eye.y,     view.Eye.z,
            view.ViewDir.x, view.AxisU.x,  view.AxisV.y,    view.ScaleX,    view.ShiftY,    view.X1,
            view.Y2,        view.PlaneX,   view.PlaneY,     view.TexX2,     double(view.TexelR)};
}
} // namespace

class TestTeachingAids : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void inspectorBeforeAnyRender();
    void inspectorShowsThePassFigures_data();
    void inspectorShowsThePassFigures();
    void markGoesWhenThePointerLeaves();
    void inspectorSilentDuringADrag();
    void inspectorAfterAFailedRender();
    void footprintMenuItem();
    void aidsAreDrawnOverTheTexture();
    void aidsLeaveTheRenderAlone();
    void inspectorDescribesThePictureOnShow();
    void heatMapInspectorGivesTheError();
    void loupe_data();
    void loupe();

private:
    // Rests the pointer over a pixel of the view image; the tooltip's text, or
    // an empty text when none shows.
    QString Hover(int column, int row);
    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons);

    std::unique_ptr<TexelvueApplication> App;
    TexelvueLab *Lab = nullptr;
    // Borrowed from the TexelvueLab made in initTestCase and not deleted by this class.
    TTeachingAids *Aids = nullptr;
};

void TestTeachingAids::initTestCase()
{
    App = std::make_unique<TexelvueApplication>();
    QVERIFY(Draw3D && FormOfTexture);
    Lab = new TexelvueLab(Draw3D, FormOfTexture, Control_Panel);
    Aids = Lab->Aids;
    FormOfTexture->SetTexture(SelfNamingTexture(256, 256));
    FormOfTexture->show();
}

void TestTeachingAids::cleanupTestCase()
{
    App.reset();
}

// Runs before each data row too, so neither a footprint nor a tip from the test before can satisfy
// a later check.
void TestTeachingAids::init()
{
    Aids->ShowFootprintAction->setChecked(false);
    QToolTip::hideText();
}

// Qt sends a ToolTip event once the pointer has rested; sending it directly skips that wait, and
// sendEvent returns only after the handler has run. The pixel serves unchanged as the widget
// position, so the image must be shown unscaled from the widget's top left corner.
QString TestTeachingAids::Hover(int column, int row)
{
    TImageView *image = Draw3D->ImageView;
    QHelpEvent event(QEvent::ToolTip, QPoint(column, row), image->mapToGlobal(QPoint(column, row)));
    QApplication::sendEvent(image, &event);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

// `button` is the one that changed and `buttons` those held after the event, so a release passes
// Qt::NoButton as the last argument.
void TestTeachingAids::Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    TImageView *image = Draw3D->ImageView;
    QMouseEvent event(type, QPointF(at), QPointF(image->mapToGlobal(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(image, &event);
}

void TestTeachingAids::inspectorBeforeAnyRender()
{
    // Holds only while no earlier test renders, so this function must stay first among the tests.
    QVERIFY(!Draw3D->PassComplete);
    const QString text = Hover(10, 20);
    QVERIFY2(text.contains("column 10, row 20"), qPrintable(text));
    QVERIFY2(text.contains("No view rendered yet"), qPrintable(text));
    QVERIFY(!Aids->MarkedTexel);
}

void TestTeachingAids::inspectorShowsThePassFigures_data()
{
    QTest::addColumn<double>("alfa");
    QTest::addColumn<double>("beta");
    QTest::addColumn<double>("distance");
    // Half the side of the view window: 0.1 means X1 = Y1 = -0.1 and X2 = Y2 = 0.1.
    QTest::addColumn<double>("window");
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<QStringList>("lines"); // lines the tooltip must hold
    QTest::addColumn<QPoint>("texel");      // marked; (-1, -1): no mark

    // Over 600 pixels a window of 0.2 gives row 599 y = -0.1 + 599 * 0.2 / 600 = 0.099667. The
    // eye's height is 50 * sin 25 = 21.131. The horizon lies at y = -0.422618 / 0.906308 = -0.466,
    // beyond the top edge at -0.1, hence above the picture.
    QTest::newRow("bottom left shows (209, 235)")
        << 30.0 << 25.0 << 50.0 << 0.1 << QPoint(0, 599)
        << QStringList{"Pixel: column 0, row 599", "Screen plane: x = -0.100000, y = 0.099667",
                       "Hit point: (6.354, 8.425)", "Texel: column 209, row 235, colour R 90 G 235 B 209",
                       "Eye: E = (39.244, 22.658, 21.131)", "P = E + t \u00b7 S = (6.354, 8.425, 0)",
                       "Horizon: 0.000000 x + 0.906308 y + 0.422618 = 0 (screen frame), above the picture"}
        << QPoint(209, 235);
    QTest::newRow("top left outside the square")
        << 30.0 << 25.0 << 50.0 << 0.1 << QPoint(0, 0)
        << QStringList{"Screen plane: x = -0.100000, y = -0.100000", "Texel: none, outside the square"}
        << QPoint(-1, -1);
    QTest::newRow("column 300 row 57, just off the low edge")
        << 30.0 << 25.0 << 50.0 << 0.1 << QPoint(300, 57) << QStringList{"Texel: none, outside the square"}
        << QPoint(-1, -1);
    // At 2 degrees the horizon is at y = -tan 2 = -0.035, inside a window from -4 to 4 and near
    // row 297. Row 0 has y = -4, far above it, so its ray meets the plane only behind the eye.
    QTest::newRow("above the horizon, behind the eye")
        << 45.0 << 2.0 << 10.0 << 4.0 << QPoint(300, 0) << QStringList{"Texel: none, behind the eye", "P = E + t \u00b7 S: no hit point before the eye",
                                                  "(screen frame), across the picture"}
        << QPoint(-1, -1);
}

void TestTeachingAids::inspectorShowsThePassFigures()
{
    QFETCH(double, alfa);
    QFETCH(double, beta);
    QFETCH(double, distance);
    QFETCH(double, window);
    QFETCH(QPoint, pixel);
    QFETCH(QStringList, lines);
    QFETCH(QPoint, texel);

    RenderView(alfa, beta, distance, window);
    // Taken after the render and before the hover, so the comparisons at the end cover the hover
    // alone.
    const QList<double> figures = Figures(*Draw3D);
    const Bitmap image = Draw3D->Image;

    const QString text = Hover(pixel.x(), pixel.y());
    for (const QString &line : lines)
        QVERIFY2(text.contains(line), qPrintable(text));
    // The figures are the pass's own, of the state that the pass left.
    const PixelMapping mapping = MapPixel(*Draw3D, &FormOfTexture->Texture, pixel.x(), pixel.y());
    // The data row pins single lines with fixed numbers; this compares the whole text, so a
    // surplus or missing line fails too.
    QCOMPARE(text, InspectorText(mapping) + '\n' + InspectorFrameText(*Draw3D, mapping));

    if (texel.x() < 0) {
        QVERIFY(!Aids->MarkedTexel);
    } else {
        QVERIFY(Aids->MarkedTexel);
        QCOMPARE(Aids->MarkedTexel->x(), texel.x());
        if (texel.y() >= 0)
            QCOMPARE(Aids->MarkedTexel->y(), texel.y());
        // The marked texel is the colour the pixel shows.
        const std::uint8_t *shown = Draw3D->Image.ScanLine(pixel.y()) + 3 * pixel.x();
        // Both bitmaps hold three bytes per pixel, so column 209 starts at byte 627 of its row.
        const std::uint8_t *marked =
            FormOfTexture->Texture.ScanLine(Aids->MarkedTexel->y()) + 3 * Aids->MarkedTexel->x();
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(shown), 3),
                 QByteArray(reinterpret_cast<const char *>(marked), 3));
    }

    // Hovering rendered nothing and changed nothing.
    QCOMPARE(Figures(*Draw3D), figures);
    QVERIFY(Draw3D->Image == image);
}

void TestTeachingAids::markGoesWhenThePointerLeaves()
{
    RenderView(30, 25, 50, 0.1);
    QVERIFY(!Hover(0, 599).isEmpty());
    QVERIFY(Aids->MarkedTexel);

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(Draw3D->ImageView, &leave);
    // The mark has to be gone as soon as the event returns, while the tip is given time to close.
    QVERIFY(!Aids->MarkedTexel);
    QTRY_VERIFY(!QToolTip::isVisible()); // the tip fades out

    // A new picture makes the old mark meaningless too.
    Hover(0, 599);
    QVERIFY(Aids->MarkedTexel);
    // The view has not changed since the hover, so it is the pass itself that drops the mark.
    Draw3D->RenderPlane();
    QVERIFY(!Aids->MarkedTexel);
}

void TestTeachingAids::inspectorSilentDuringADrag()
{
    RenderView(30, 25, 50, 0.1);
    Hover(0, 599);
    Mouse(QEvent::MouseButtonPress, {0, 599}, Qt::LeftButton, Qt::LeftButton);
    QVERIFY(Dragging);
    QVERIFY(!Aids->MarkedTexel);
    // The result is ignored because the tip of the first hover may still be closing; the polled
    // check below waits for it to go.
    Hover(0, 599);
    QTRY_VERIFY(!QToolTip::isVisible());
    QVERIFY(!Aids->MarkedTexel);
    // Dragging is shared by the whole program, so the drag must end here or later hovers would
    // stay silent. No move was sent, so the view is unchanged and the pixel names the same texel
    // again.
    Mouse(QEvent::MouseButtonRelease, {0, 599}, Qt::LeftButton, Qt::NoButton);
    QVERIFY(!Dragging);
    QVERIFY(Hover(0, 599).contains("column 209, row 235"));
}

void TestTeachingAids::inspectorAfterAFailedRender()
{
    // Switched on before the render so that there is a footprint for the failed pass to clear.
    Aids->ShowFootprintAction->setChecked(true);
    RenderView(30, 25, 50, 0.1);
    QVERIFY(!Aids->Footprint.empty());

    Draw3D->X2 = Draw3D->X1; // a window of no width
    // The good pass before it must not leave its figures showing: the flag, the tooltip and the
    // footprint all have to fall back to the state without a picture.
    QVERIFY_THROWS_EXCEPTION(TexelError, Draw3D->RenderPlane());
    QVERIFY(!Draw3D->PassComplete);
    QVERIFY(Hover(0, 599).contains("No view rendered yet"));
    QVERIFY(Aids->Footprint.empty());
}

void TestTeachingAids::footprintMenuItem()
{
    QAction *item = Aids->ShowFootprintAction;
    QVERIFY(FormOfTexture->actions().contains(item));
    // With this policy Qt builds the context menu from the widget's own actions, so being in that
    // list is what puts the item in the menu.
    QCOMPARE(FormOfTexture->contextMenuPolicy(), Qt::ActionsContextMenu);
    QCOMPARE(item->text(), QString("Show view footprint"));
    QVERIFY(item->isCheckable());

    RenderView(30, 25, 50, 0.1);
    QVERIFY(Aids->Footprint.empty()); // off by default

    // Turned on, it shows the last view at once, and follows every render.
    item->trigger();
    QVERIFY(item->isChecked());
    const std::vector<TexturePoint> footprint = ViewFootprint(*Draw3D, &FormOfTexture->Texture);
    // The horizon is above the picture in this view, so the four corners of the window all meet
    // the plane and give one point each.
    QCOMPARE(Aids->Footprint.size(), std::size_t(4));
    QCOMPARE(Aids->Footprint[2].Column, footprint[2].Column);
    QCOMPARE(Aids->Footprint[2].Row, footprint[2].Row);

    // Here the horizon crosses the picture, so the number of points is taken from ViewFootprint
    // instead of being fixed at four.
    RenderView(45, 2, 10, 4);
    const std::vector<TexturePoint> horizon = ViewFootprint(*Draw3D, &FormOfTexture->Texture);
    QCOMPARE(Aids->Footprint.size(), horizon.size());
    QCOMPARE(Aids->Footprint[0].Column, horizon[0].Column);

    item->trigger();
    QVERIFY(Aids->Footprint.empty());
}

void TestTeachingAids::aidsAreDrawnOverTheTexture()
{
    RenderView(30, 25, 50, 0.1);
    // The window without aids, since init has switched the footprint off; the later grab is
    // compared with it.
    const QImage bare = FormOfTexture->ImageView->grab().toImage().convertToFormat(QImage::Format_RGB888);

    const Bitmap texture = FormOfTexture->Texture;
    Aids->ShowFootprintAction->setChecked(true);
    Hover(300, 300); // the middle of the texture, far from the outline
    QVERIFY(Aids->MarkedTexel);
    const QPoint texel = *Aids->MarkedTexel;
    const QImage marked = FormOfTexture->ImageView->grab().toImage().convertToFormat(QImage::Format_RGB888);

    // On the screen: a black ring right around the marked texel, which itself
    // shows, a white one around that, and the outline along the footprint's edges.
    QCOMPARE(marked.pixelColor(texel + QPoint(-1, -1)), QColor(Qt::black));
    QCOMPARE(marked.pixelColor(texel + QPoint(1, 1)), QColor(Qt::black));
    QCOMPARE(marked.pixelColor(texel + QPoint(-2, 0)), QColor(Qt::white));
    QCOMPARE(marked.pixelColor(texel), bare.pixelColor(texel));
    // Points 2 and 3 are the ends of the footprint's bottom edge.
    const TexturePoint a = Aids->Footprint[2], b = Aids->Footprint[3];
    const QPoint middle(int((a.Column + b.Column) / 2), int((a.Row + b.Row) / 2));
    bool outlined = false;
    // The midpoint is cut to whole texels, so the drawn line may pass one texel beside it; a
    // change in any of the nine around it counts.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            outlined = outlined || marked.pixelColor(middle + QPoint(dx, dy)) != bare.pixelColor(middle + QPoint(dx, dy));
    QVERIFY2(outlined, "no outline along the footprint's bottom edge");
    // The outline says what it is: a legend box, white inside a black frame,
    // at the top left of the texture as the window shows it.
    QCOMPARE(marked.pixelColor(4, 4), QColor(Qt::black));
    QCOMPARE(marked.pixelColor(6, 6), QColor(Qt::white));
    // The texture itself is not white here, so the white found above comes from the legend.
    QVERIFY(bare.pixelColor(6, 6) != QColor(Qt::white));

    // Never into the texture.
    QVERIFY(FormOfTexture->Texture == texture);
}

void TestTeachingAids::aidsLeaveTheRenderAlone()
{
    RenderView(30, 25, 50, 0.1);
    const Bitmap off = Draw3D->Image;

    Aids->ShowFootprintAction->setChecked(true);
    Hover(0, 599);
    Draw3D->RenderPlane();
    QVERIFY(Draw3D->Image == off);

    // And the same bytes as the core's own pass of the same view.
    ViewState plain;
    plain.SetImageSize(600, 600);
    plain.AlfaView = 30;
    plain.BetaView = 25;
    plain.CenterDist = 50;
    plain.X1 = plain.Y1 = -0.1;
    plain.X2 = plain.Y2 = 0.1;
    // This pass runs on a state that no window or aid has touched, with the same angles, distance,
    // window and 600 by 600 size as RenderView gave, so the images have to match byte for byte.
    plain.RenderPlaneReference(&FormOfTexture->Texture);
    QVERIFY(plain.Image == off);
}

// A new texture without Start: the view still shows the picture drawn with
// the old one, and every figure of a pixel is that picture's (the texel and
// its colour, the lab's lines), with no marks drawn over the texture window's
// new texture; once rendered again, the new texture's.
void TestTeachingAids::inspectorDescribesThePictureOnShow()
{
    const auto back = qScopeGuard([this] {
        Lab->Sampling->SetChoices({});
        FormOfTexture->SetTexture(SelfNamingTexture(256, 256));
    });
    Lab->Sampling->SetChoices({{SamplingMode::Bilinear, 8, 4}, std::nullopt, false, false});
    RenderView(30, 25, 50, 0.1);
    QTRY_VERIFY_WITH_TIMEOUT(!Lab->Sampling->Computing(), 30000);
    Aids->ShowFootprintAction->setChecked(true);
    const QString before = Hover(300, 400);
    QVERIFY(before.contains("Level of detail"));
    QVERIFY(Aids->MarkedTexel);
    QVERIFY(Lab->Sampling->Inspected.HasShapes());
    const Bitmap picture = Draw3D->Image;

    FormOfTexture->SetTexture(SelfNamingTexture(64, 64));
    QVERIFY(Aids->Footprint.empty());
    QVERIFY(!Aids->MarkedTexel);
    const QString after = Hover(300, 400);
    QVERIFY(Draw3D->Image == picture);
    const auto withoutSamples = [](QString text) {
        text.truncate(text.indexOf("\nSamples:"));
        return text;
    };
    QCOMPARE(withoutSamples(after), withoutSamples(before));
    QVERIFY(!Aids->MarkedTexel);
    QVERIFY(!Lab->Sampling->Inspected.HasShapes());

    Draw3D->RenderPlane();
    QTRY_VERIFY_WITH_TIMEOUT(!Lab->Sampling->Computing(), 30000);
    const PixelMapping mapping = MapPixel(*Draw3D, &FormOfTexture->Texture, 300, 400);
    QVERIFY(Hover(300, 400).startsWith(InspectorText(mapping)));
    QVERIFY(withoutSamples(Hover(300, 400)) != withoutSamples(before));
    QVERIFY(Aids->MarkedTexel);
    QVERIFY(!Aids->Footprint.empty());
}

// In the heat map the inspector gives the pixel's colour in the mode, the
// ground truth's and the error that the heat colour shows.
void TestTeachingAids::heatMapInspectorGivesTheError()
{
    const auto back = qScopeGuard([this] { Lab->Sampling->SetChoices({}); });
    Lab->Sampling->SetChoices({{SamplingMode::Bilinear, 8, 4}, std::nullopt, false, true});
    RenderView(30, 25, 50, 0.1);
    QTRY_VERIFY_WITH_TIMEOUT(!Lab->Sampling->Computing(), 30000);
    QVERIFY(Lab->Sampling->DrawnPicture() && Lab->Sampling->DrawnPicture()->Error);
    MipPyramid pyramid;
    const HeatPixel pixel = InspectHeatPixel(*Draw3D, FormOfTexture->Texture, *Lab->Sampling->DrawnPicture(),
                                             pyramid, 300, 400);
    QVERIFY(pixel.Covered);
    const QString text = Hover(300, 400);
    QVERIFY2(text.contains(QString("Colour in Bilinear: R %1 G %2 B %3")
                               .arg(pixel.Mode.Red)
                               .arg(pixel.Mode.Green)
                               .arg(pixel.Mode.Blue)),
             qPrintable(text));
    QVERIFY2(text.contains(QString("Ground truth 16\u00d716, texels blended: R %1 G %2 B %3")
                               .arg(pixel.Truth.Red)
                               .arg(pixel.Truth.Green)
                               .arg(pixel.Truth.Blue)),
             qPrintable(text));
    QVERIFY(text.contains(QString("Error: %1, the largest channel difference").arg(pixel.Error)));
    // The heat colour on show is that error's.
    const std::uint8_t *shown = Draw3D->Image.ScanLine(400) + 3 * 300;
    QCOMPARE((Rgb{shown[2], shown[1], shown[0]}), HeatColour(pixel.Error));
}

void TestTeachingAids::loupe_data()
{
    QTest::addColumn<int>("times");
    QTest::addColumn<QPoint>("pointer");
    QTest::newRow("8x in the middle") << 8 << QPoint(300, 300);
    QTest::newRow("16x at the top right corner") << 16 << QPoint(596, 3);
    QTest::newRow("4x at the bottom left") << 4 << QPoint(2, 598);
}

// The loupe follows the pointer: the picture's pixels around it as squares
// of the magnification with grid lines between, the pointer's outlined in
// black, the whole box inside the picture.
void TestTeachingAids::loupe()
{
    QFETCH(int, times);
    QFETCH(QPoint, pointer);
    const auto off = qScopeGuard([this] { Lab->Loupe->ShowAction->setChecked(false); });
    RenderView(30, 25, 50, 0.1);
    Lab->Loupe->ShowAction->setChecked(true);
    for (QAction *action : Lab->Loupe->Magnifications->actions())
        if (action->data().toInt() == times)
            action->trigger();
    QCOMPARE(Lab->Loupe->Magnification(), times);
    Mouse(QEvent::MouseMove, pointer, Qt::NoButton, Qt::NoButton);
    const QImage shown = PictureShownBy(Draw3D->ImageView);
    QVERIFY(Lab->Loupe->Drawn);
    const QRect box = *Lab->Loupe->Drawn;
    QVERIFY(QRect(0, 0, 600, 600).contains(box));
    QVERIFY(!box.contains(pointer));
    const int across = box.width() / times, middle = across / 2;
    QCOMPARE(across % 2, 1);
    const auto picture = [](int x, int y) {
        if (x < 0 || y < 0 || x >= 600 || y >= 600)
            return QColor(Qt::white);
        const std::uint8_t *pixel = Draw3D->Image.ScanLine(y) + 3 * x;
        return QColor(pixel[2], pixel[1], pixel[0]);
    };
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx) {
            if (dx == 0 && dy == 0)
                continue; // outlined
            const QPoint square = box.topLeft() + QPoint((middle + dx) * times, (middle + dy) * times);
            QCOMPARE(shown.pixelColor(square + QPoint(times / 2, times / 2)), picture(pointer.x() + dx, pointer.y() + dy));
        }
    // The grid line left of the square before the pointer's, and the black
    // and white outline inside the pointer's.
    const QPoint centre = box.topLeft() + QPoint(middle * times, middle * times);
    QCOMPARE(shown.pixelColor(centre + QPoint(-times, times / 2)), QColor(128, 128, 128));
    QCOMPARE(shown.pixelColor(centre + QPoint(0, times / 2)), QColor(Qt::black));
    QCOMPARE(shown.pixelColor(centre + QPoint(1, times / 2)), QColor(Qt::white));
}

TEXELVUE_GUI_TEST_MAIN(TestTeachingAids)
#include "tst_teaching_aids.moc"
