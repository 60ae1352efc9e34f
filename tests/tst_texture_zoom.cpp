// Zoom in the texture window on the real windows: texels stay squares of whole
// pixels, the grid from 8x, overlays stay in texel units, 1:1 unchanged, and
// the inspector's mark is scrolled into sight.
#include "Application.h"
#include "ControlPanel.h"
#include "Graph3d.h"
#include "GuiTestMain.h"
#include "InspectedShapes.h"
#include "LabText.h"
#include "SamplingLab.h"
#include "ImageView.h"
#include "Lab.h"
#include "PictureFiles.h"
#include "TeachingAids.h"
#include "TestTextures.h"
#include "TextureZoom.h"
#include "UnitOfTexture.h"

#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <QPaintEvent>
#include <QScopeGuard>
#include <QWheelEvent>

#include <memory>

namespace {
QColor TexelColour(const Bitmap &texture, int column, int row)
{
    const std::uint8_t *texel = texture.ScanLine(row) + 3 * column;
    return QColor(texel[2], texel[1], texel[0]);
}
} // namespace

class TestTextureZoom : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void steps_data();
    void steps();
    void fit_data();
    void fit();
    void oneToOneAsBefore();
    void titleSaysTheZoom_data();
    void titleSaysTheZoom();
    void texelsAreSquares_data();
    void texelsAreSquares();
    void overlaysInTexelUnits();
    void mouseInTexels();
    void keysAndWheel();
    void markScrolledIntoSight();
    void scrollRepaintsTheWholeWindow();
    void pixelShapesCentredClearOfTheLegend_data();
    void pixelShapesCentredClearOfTheLegend();
    void texelsReadOutlinedOnARim();

private:
    std::unique_ptr<TexelvueApplication> App;
    TexelvueLab *Lab = nullptr;
};

void TestTextureZoom::initTestCase()
{
    App = std::make_unique<TexelvueApplication>();
    Lab = new TexelvueLab(Draw3D, FormOfTexture, Control_Panel);
    FormOfTexture->SetTexture(SelfNamingTexture(64, 32));
    FormOfTexture->show();
    FormOfTexture->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(FormOfTexture));
}

void TestTextureZoom::cleanupTestCase()
{
    App.reset();
}

void TestTextureZoom::init()
{
    Lab->Zoom->SetZoom(1);
}

void TestTextureZoom::steps_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<double>("in");
    QTest::addColumn<double>("out");
    QTest::newRow("1:1") << 1.0 << 2.0 << 0.5;
    QTest::newRow("between powers") << 3.0 << 4.0 << 2.0;
    QTest::newRow("largest") << 64.0 << 64.0 << 32.0;
    QTest::newRow("smallest") << 1.0 / 64 << 1.0 / 32 << 1.0 / 64;
    QTest::newRow("a third") << 1.0 / 3 << 0.5 << 0.25;
}

void TestTextureZoom::steps()
{
    QFETCH(double, zoom);
    QFETCH(double, in);
    QFETCH(double, out);
    QCOMPARE(TTextureZoom::NextZoom(zoom, +1), in);
    QCOMPARE(TTextureZoom::NextZoom(zoom, -1), out);
}

void TestTextureZoom::fit_data()
{
    QTest::addColumn<QSize>("texture");
    QTest::addColumn<QSize>("room");
    QTest::addColumn<double>("zoom");
    QTest::newRow("small texture: whole zoom") << QSize(64, 32) << QSize(461, 304) << 7.0;
    QTest::newRow("exactly fits") << QSize(100, 50) << QSize(300, 200) << 3.0;
    QTest::newRow("large texture: every n-th texel") << QSize(2000, 1000) << QSize(461, 304) << 1.0 / 5;
    QTest::newRow("tiny texture: at most 64") << QSize(2, 2) << QSize(461, 304) << 64.0;
}

void TestTextureZoom::fit()
{
    QFETCH(QSize, texture);
    QFETCH(QSize, room);
    QFETCH(double, zoom);
    QCOMPARE(TTextureZoom::FitZoom(texture, room), zoom);
}

void TestTextureZoom::oneToOneAsBefore()
{
    QCOMPARE(FormOfTexture->ImageView->size(), QSize(64, 32));
    QVERIFY(PictureShownBy(FormOfTexture->ImageView) == PictureOfBitmap(FormOfTexture->Texture));
}

void TestTextureZoom::titleSaysTheZoom_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<QString>("title");
    QTest::newRow("1:1, the window's own") << 1.0 << "Texture";
    QTest::newRow("8x") << 8.0 << "Texture (8\u00d7)";
    QTest::newRow("fitted 7x") << 7.0 << "Texture (7\u00d7)";
    QTest::newRow("a quarter") << 0.25 << "Texture (1/4\u00d7)";
}

void TestTextureZoom::titleSaysTheZoom()
{
    QFETCH(double, zoom);
    QFETCH(QString, title);
    Lab->Zoom->SetZoom(zoom);
    QCOMPARE(FormOfTexture->windowTitle(), title);
    Lab->Zoom->ActualSizeAction->trigger();
    QCOMPARE(FormOfTexture->windowTitle(), QString("Texture"));
}

void TestTextureZoom::texelsAreSquares_data()
{
    QTest::addColumn<double>("zoom");
    QTest::newRow("4x") << 4.0;
    QTest::newRow("7x") << 7.0;
    QTest::newRow("8x, grid") << 8.0;
    QTest::newRow("1/2") << 0.5;
}

void TestTextureZoom::texelsAreSquares()
{
    QFETCH(double, zoom);
    Lab->Zoom->SetZoom(zoom);
    const Bitmap &texture = FormOfTexture->Texture;
    const QImage shown = PictureShownBy(FormOfTexture->ImageView);
    QCOMPARE(shown.size(), QSize(int(std::ceil(64 * zoom)), int(std::ceil(32 * zoom))));
    const bool grid = zoom >= 8;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            // The texel under the pixel's top-left corner; the grid on each texel's first column and row.
            const int column = int(std::floor(x / zoom)), row = int(std::floor(y / zoom));
            const bool onGrid = grid && (x % int(zoom) == 0 || y % int(zoom) == 0);
            const QColor expected = onGrid ? QColor(128, 128, 128) : TexelColour(texture, column, row);
            if (shown.pixelColor(x, y) != expected)
                QFAIL(qPrintable(QString("pixel %1, %2 is %3, not %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(shown.pixelColor(x, y).name(), expected.name())));
        }
}

void TestTextureZoom::overlaysInTexelUnits()
{
    FormOfTexture->AddOverlay([](QPainter &painter) {
        if (FormOfTexture->ImageView->Zoom() == 4)
            painter.fillRect(QRectF(2, 1, 1, 1), Qt::red);
    });
    Lab->Zoom->SetZoom(4);
    const QImage shown = PictureShownBy(FormOfTexture->ImageView);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const bool inside = x >= 8 && x < 12 && y >= 4 && y < 8;
            QCOMPARE(shown.pixelColor(x, y) == QColor(Qt::red), inside);
        }
}

void TestTextureZoom::mouseInTexels()
{
    Lab->Zoom->SetZoom(4);
    QSignalSpy moved(FormOfTexture->ImageView, &TImageView::mouseMoved);
    QMouseEvent event(QEvent::MouseMove, QPointF(13.5, 9), QPointF(13.5, 9), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(FormOfTexture->ImageView, &event);
    QCOMPARE(moved.size(), 1);
    QCOMPARE(moved[0][1].toInt(), 3);
    QCOMPARE(moved[0][2].toInt(), 2);
}

void TestTextureZoom::keysAndWheel()
{
    QTest::keyClick(FormOfTexture, Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(Lab->Zoom->Zoom(), 2.0);
    QTest::keyClick(FormOfTexture, Qt::Key_Minus, Qt::ControlModifier);
    QTest::keyClick(FormOfTexture, Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(Lab->Zoom->Zoom(), 0.5);
    QCOMPARE(FormOfTexture->ImageView->size(), QSize(32, 16));

    QWidget *viewport = FormOfTexture->Scroller->viewport();
    const auto wheel = [viewport](int delta, Qt::KeyboardModifiers modifiers) {
        QWheelEvent event(QPointF(5, 5), QPointF(viewport->mapToGlobal(QPoint(5, 5))), QPoint(), QPoint(0, delta),
                          Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &event);
    };
    wheel(240, Qt::ControlModifier);
    QCOMPARE(Lab->Zoom->Zoom(), 2.0);
    wheel(120, Qt::NoModifier); // a plain wheel scrolls
    QCOMPARE(Lab->Zoom->Zoom(), 2.0);

    Lab->Zoom->FitAction->trigger();
    const QSize room = FormOfTexture->Scroller->maximumViewportSize();
    QCOMPARE(Lab->Zoom->Zoom(), TTextureZoom::FitZoom(QSize(64, 32), room));
    QVERIFY(Lab->Zoom->Zoom() > 2);
    Lab->Zoom->ActualSizeAction->trigger();
    QCOMPARE(Lab->Zoom->Zoom(), 1.0);
}

void TestTextureZoom::markScrolledIntoSight()
{
    // A view from straight above: the view image's bottom right shows a texel
    // far from the texture's top left, where the window is scrolled to.
    Draw3D->X1 = Draw3D->Y1 = -0.2;
    Draw3D->X2 = Draw3D->Y2 = 0.2;
    Draw3D->AlfaView = 90;
    Draw3D->BetaView = 90;
    Draw3D->CenterDist = 50;
    Draw3D->RenderPlane();
    Lab->Zoom->SetZoom(32);
    QScrollArea *scroller = FormOfTexture->Scroller;
    scroller->horizontalScrollBar()->setValue(0);
    scroller->verticalScrollBar()->setValue(0);

    TImageView *image = Draw3D->ImageView;
    for (const QPoint pixel : {QPoint(5, 5), QPoint(300, 10), QPoint(590, 590), QPoint(300, 300)}) {
        QHelpEvent event(QEvent::ToolTip, pixel, image->mapToGlobal(pixel));
        QApplication::sendEvent(image, &event);
        QVERIFY(Lab->Aids->MarkedTexel);
        const QPoint texel = *Lab->Aids->MarkedTexel;
        const QRect onScreen(texel * 32, QSize(32, 32));
        const QRect visible(scroller->horizontalScrollBar()->value(), scroller->verticalScrollBar()->value(),
                            scroller->viewport()->width(), scroller->viewport()->height());
        QVERIFY2(visible.contains(onScreen), qPrintable(QString("texel %1, %2").arg(texel.x()).arg(texel.y())));
    }
    // The mark's rings hug the texel's square one and two screen pixels out.
    const QPoint texel = *Lab->Aids->MarkedTexel * 32;
    const QImage shown = PictureShownBy(FormOfTexture->ImageView);
    for (const int along : {0, 5, 31}) {
        QCOMPARE(shown.pixelColor(texel + QPoint(-1, along)), QColor(Qt::black));
        QCOMPARE(shown.pixelColor(texel + QPoint(32, along)), QColor(Qt::black));
        QCOMPARE(shown.pixelColor(texel + QPoint(along, -1)), QColor(Qt::black));
        QCOMPARE(shown.pixelColor(texel + QPoint(along, 32)), QColor(Qt::black));
        QCOMPARE(shown.pixelColor(texel + QPoint(-2, along)), QColor(Qt::white));
        QCOMPARE(shown.pixelColor(texel + QPoint(33, along)), QColor(Qt::white));
    }
    QCOMPARE(shown.pixelColor(texel + QPoint(5, 5)),
             TexelColour(FormOfTexture->Texture, texel.x() / 32, texel.y() / 32));
    QToolTip::hideText();
}

namespace {
// The paint events' rectangles of a widget.
class PaintWatch : public QObject {
public:
    QList<QRect> Painted;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            Painted << static_cast<QPaintEvent *>(event)->rect();
        return false;
    }
};

void Hover(QPoint pixel)
{
    TImageView *image = Draw3D->ImageView;
    QHelpEvent event(QEvent::ToolTip, pixel, image->mapToGlobal(pixel));
    QApplication::sendEvent(image, &event);
}

// A grazing view in `mode`, its lab picture on show, the footprint on.
void GrazingView(TexelvueLab *lab, const char *mode)
{
    lab->Sampling->Action(mode)->setChecked(true);
    lab->Aids->ShowFootprintAction->setChecked(true);
    SetViewParameters(*Draw3D, {30, 12, 50, -0.1, 0.1, -0.1, 0.1});
    Draw3D->RenderPlane();
    QTRY_VERIFY_WITH_TIMEOUT(!lab->Sampling->Computing(), 30000);
}
} // namespace

// A scroll repaints all that the window shows, so that the legends pinned to
// its corner are drawn once, where they belong.
void TestTextureZoom::scrollRepaintsTheWholeWindow()
{
    const auto off = qScopeGuard([this] { Lab->Aids->ShowFootprintAction->setChecked(false); });
    Lab->Aids->ShowFootprintAction->setChecked(true);
    Draw3D->RenderPlane();
    Lab->Zoom->SetZoom(16);
    QScrollArea *scroller = FormOfTexture->Scroller;
    QCoreApplication::processEvents();
    PaintWatch watch;
    FormOfTexture->ImageView->installEventFilter(&watch);
    for (QScrollBar *bar : {scroller->horizontalScrollBar(), scroller->verticalScrollBar()}) {
        watch.Painted.clear();
        bar->setValue(bar->value() + 40);
        const QRect shown = FormOfTexture->ImageView->visibleRegion().boundingRect();
        QTRY_VERIFY(std::any_of(watch.Painted.begin(), watch.Painted.end(),
                                [&](const QRect &painted) { return painted.contains(shown); }));
    }
    FormOfTexture->ImageView->removeEventFilter(&watch);
}

void TestTextureZoom::pixelShapesCentredClearOfTheLegend_data()
{
    QTest::addColumn<double>("zoom");
    QTest::newRow("8x") << 8.0;
    QTest::newRow("32x") << 32.0;
}

// At a high zoom the inspected pixel's texel comes to the window's middle,
// its shapes around it; the shapes' legend takes a corner clear of them; the
// sample dots are no wider than two fifths of the texels' spacing.
void TestTextureZoom::pixelShapesCentredClearOfTheLegend()
{
    QFETCH(double, zoom);
    const auto reset = qScopeGuard([this] {
        QToolTip::hideText();
        Lab->Aids->ShowFootprintAction->setChecked(false);
        Lab->Sampling->Action("sampling.nearest")->setChecked(true);
    });
    GrazingView(Lab, "sampling.ewa");
    FormOfTexture->resize(420, 320);
    Lab->Zoom->SetZoom(zoom);
    QScrollArea *scroller = FormOfTexture->Scroller;
    scroller->horizontalScrollBar()->setValue(0);
    scroller->verticalScrollBar()->setValue(0);
    Hover({300, 300});
    QVERIFY(Lab->Aids->MarkedTexel);
    QVERIFY(Lab->Sampling->Inspected.HasShapes());
    const QRect shown = FormOfTexture->ImageView->visibleRegion().boundingRect();
    const QPointF texel = (QPointF(*Lab->Aids->MarkedTexel) + QPointF(0.5, 0.5)) * zoom;
    QVERIFY2(std::abs(texel.x() - shown.center().x()) <= zoom && std::abs(texel.y() - shown.center().y()) <= zoom,
             qPrintable(QString("texel at %1, %2; window's middle %3, %4")
                            .arg(texel.x()).arg(texel.y()).arg(shown.center().x()).arg(shown.center().y())));

    const InspectedPixel &pixel = Lab->Sampling->Inspected;
    const QRectF shapes = ShapesBounds(pixel, FormOfTexture->Texture);
    const QRectF onScreen(shapes.topLeft() * zoom, shapes.size() * zoom);
    const QFont font = LabelFont(FormOfTexture->ImageView->font());
    const int entries = int(!pixel.Footprint.empty()) + int(!pixel.Parallelogram.empty()) + int(bool(pixel.Ellipse));
    const QRect legend =
        ShapesLegendPlace(shown, onScreen, entries, ReadLines(pixel.Levels, QFontMetrics(font), shown.width()), font);
    QVERIFY(shown.contains(legend));
    QVERIFY(!QRectF(legend).intersects(onScreen));
    for (const SampleSite &site : pixel.Samples)
        QVERIFY(SampleDotWidth(site.Weight, 1, site.Level, zoom) + 2.5 <= std::max(3.5, 0.4 * zoom * (1 << std::max(site.Level, 0))));
}

// The outline of a texel read stands on a rim of the other brightness: a red
// level-0 outline between white, whatever the texel's own colour.
void TestTextureZoom::texelsReadOutlinedOnARim()
{
    const auto reset = qScopeGuard([this] {
        QToolTip::hideText();
        Lab->Aids->ShowFootprintAction->setChecked(false);
        Lab->Sampling->Action("sampling.nearest")->setChecked(true);
    });
    GrazingView(Lab, "sampling.bilinear");
    Lab->Zoom->SetZoom(32);
    Hover({300, 300});
    const std::vector<SampleSite> sites = Lab->Sampling->Inspected.Samples;
    QCOMPARE(sites.size(), std::size_t(4));
    const QImage shown = PictureShownBy(FormOfTexture->ImageView);
    int rimmed = 0;
    for (const SampleSite &site : sites) {
        // Either side of the line on the left edge of the texel's square.
        const int edge = int(std::lround((site.U - 0.5) * 32)), row = int(std::lround(site.V * 32));
        rimmed += shown.pixelColor(edge - 2, row) == QColor(Qt::white) && shown.pixelColor(edge + 1, row) == QColor(Qt::white);
    }
    QVERIFY2(rimmed >= 2, qPrintable(QString("%1 of 4 edges on a white rim").arg(rimmed)));
}

TEXELVUE_GUI_TEST_MAIN(TestTextureZoom)
#include "tst_texture_zoom.moc"
