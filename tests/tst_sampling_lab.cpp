// The sampling lab on the real windows: the menu and its keys, and the same
// bytes from the view window as from texelvue-render for every mode and picture.
#include "Application.h"
#include "ControlPanel.h"
#include "Graph3d.h"
#include "ImageView.h"
#include "GuiTestMain.h"
#include "Lab.h"
#include "RenderView.h"
#include "SamplingLab.h"
#include "TeachingAids.h"
#include "TextureZoom.h"
#include "TestTextures.h"
#include "TextureLoader.h"
#include "UnitOfTexture.h"

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QProcess>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <cstring>
#include <memory>

namespace {
// The view's figures as texelvue-render's options.
const QStringList ViewOptions = {"--alpha", "35",   "--beta", "12",   "--distance", "45",  "--x1", "-0.2",
                                 "--x2",    "0.2",  "--y1",   "-0.2", "--y2",       "0.2", "--size", "600x600"};
} // namespace

class TestSamplingLab : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void menuHoldsTheModes();
    void keysPickTheModes_data();
    void keysPickTheModes();
    void nearestLeavesThePassAlone();
    void repeatTilesThePlane();
    void windowAndToolAgree_data();
    void windowAndToolAgree();
    void dividerFollowsTheDrag();
    void dividerLabelsKeepTheHeatScaleClear();
    void pictureNamesItsMode();
    void inspectorShowsTheLevel();
    void bracketsStepTheBias();
    void linearLightTogglesThePicture();
    void inspectorShowsTheEllipse();
    void inspectorShowsTheProbes_data();
    void inspectorShowsTheProbes();
    void shapesFollowTheFootprintOverlay();

private:
    void Check(const QString &objectName);
    Bitmap RunTool(const QStringList &arguments, const QString &picture);

    std::unique_ptr<TexelvueApplication> App;
    TexelvueLab *Whole = nullptr;
    TSamplingLab *Lab = nullptr;
    QTemporaryDir Folder;
    QString TexturePath;
};

void TestSamplingLab::initTestCase()
{
    QVERIFY(Folder.isValid());
    App = std::make_unique<TexelvueApplication>();
    QVERIFY(Draw3D && FormOfTexture);
    Whole = new TexelvueLab(Draw3D, FormOfTexture, Control_Panel);
    Lab = Whole->Sampling;
    QVERIFY(Lab);

    // An odd-sized texture, saved for the tool and read back as it reads it.
    const Bitmap made = SelfNamingTexture(300, 200);
    const QImage picture(made.Bits(), made.Width(), made.Height(), qsizetype(made.BytesPerLine()),
                         QImage::Format_BGR888);
    TexturePath = Folder.filePath("texture.bmp");
    QVERIFY(picture.save(TexturePath));
    FormOfTexture->SetTexture(LoadTexture(TexturePath));
    QVERIFY(FormOfTexture->Texture == made);

    RenderView(35, 12, 45, 0.2);
    QVERIFY(Draw3D->PassComplete);
}

void TestSamplingLab::cleanupTestCase()
{
    App.reset();
}

void TestSamplingLab::init()
{
    Lab->SetChoices({});
}

void TestSamplingLab::Check(const QString &objectName)
{
    QAction *action = Lab->Action(objectName);
    QVERIFY2(action, qPrintable(objectName));
    action->setChecked(true);
    // The lab's pictures come from its worker: wait for the one asked for.
    QTRY_VERIFY_WITH_TIMEOUT(!Lab->Computing(), 30000);
}

Bitmap TestSamplingLab::RunTool(const QStringList &arguments, const QString &picture)
{
    QProcess process;
    process.start(TEXELVUE_RENDER_PATH, QStringList{"--texture", TexturePath} + ViewOptions + arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        qWarning() << process.readAllStandardError();
        return {};
    }
    return LoadTexture(picture);
}

void TestSamplingLab::menuHoldsTheModes()
{
    QMenu *sampling = nullptr;
    for (QAction *item : Draw3D->ContextMenu->actions())
        if (item->text() == "Sampling")
            sampling = item->menu();
    QVERIFY(sampling);
    QStringList names;
    for (QAction *item : sampling->actions())
        if (item->isCheckable())
            names << item->objectName();
    QCOMPARE(names, (QStringList{"sampling.nearest", "sampling.bilinear", "sampling.mipmap", "sampling.anisotropic",
                                 "sampling.supersampled", "sampling.affine", "sampling.forward", "sampling.ewa",
                                 "linearlight", "sampling.repeat"}));
    // One mode at a time.
    Check("sampling.mipmap");
    QVERIFY(!Lab->Action("sampling.nearest")->isChecked());
    QCOMPARE(Lab->Picture().Sampling.Mode, SamplingMode::Mipmap);
}

void TestSamplingLab::keysPickTheModes_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<SamplingMode>("mode");
    QTest::newRow("2") << int(Qt::Key_2) << SamplingMode::Bilinear;
    QTest::newRow("5") << int(Qt::Key_5) << SamplingMode::Supersampled;
    QTest::newRow("7") << int(Qt::Key_7) << SamplingMode::Forward;
    QTest::newRow("8") << int(Qt::Key_8) << SamplingMode::Ewa;
    QTest::newRow("1 goes back") << int(Qt::Key_1) << SamplingMode::Nearest;
}

void TestSamplingLab::keysPickTheModes()
{
    QFETCH(int, key);
    QFETCH(SamplingMode, mode);
    if (key == Qt::Key_1)
        Check("sampling.affine");
    Draw3D->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Draw3D));
    QTest::keyClick(Draw3D, Qt::Key(key));
    QCOMPARE(Lab->Choices().Mode, mode);
    QCOMPARE(Lab->Picture().Sampling.Mode, mode);
}

// With nearest and no picture the window runs its own pass, as without the lab.
void TestSamplingLab::nearestLeavesThePassAlone()
{
    Check("sampling.bilinear");
    QVERIFY(bool(Draw3D->PassInstead));
    Check("sampling.nearest");
    QVERIFY(!Draw3D->PassInstead);
    ViewState plain = *Draw3D;
    plain.RenderPlane(&FormOfTexture->Texture);
    QVERIFY(Draw3D->Image == plain.Image);
}

// "Repeat the texture over the plane" fills the ground up to the horizon,
// which lies just above the picture, where the square alone leaves white;
// unchecked, the program's own pass is back, byte for byte.
void TestSamplingLab::repeatTilesThePlane()
{
    ViewState plain = *Draw3D;
    plain.RenderPlane(&FormOfTexture->Texture);
    const auto white = [](const Bitmap &image, int column, int row) {
        const std::uint8_t *p = image.ScanLine(row) + 3 * column;
        return p[0] == 255 && p[1] == 255 && p[2] == 255;
    };
    QVERIFY(white(plain.Image, 300, 0) && white(plain.Image, 0, 599));
    QAction *repeat = Lab->Action("sampling.repeat");
    QVERIFY(repeat && repeat->isCheckable() && !repeat->isChecked());
    QCOMPARE(repeat->text(), "Repeat the texture over the plane");
    repeat->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!Lab->Computing() && Lab->DrawnPicture() && Lab->DrawnPicture()->Sampling.Repeat, 30000);
    QVERIFY(!white(Draw3D->Image, 300, 0) && !white(Draw3D->Image, 0, 599));
    // The inspector names the mode and the tile: the centre sees the origin,
    // in the square; the top row lies many tiles away.
    QVERIFY(Lab->InspectorLines(300, 300).startsWith("Sampling: Nearest, repeat\nTile: (0, 0) of the repeated texture"));
    QVERIFY(!Lab->InspectorLines(300, 0).contains("Tile: (0, 0)"));
    repeat->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!Draw3D->PassInstead && !Lab->Computing(), 30000);
    QVERIFY(Draw3D->Image == plain.Image);
}

void TestSamplingLab::windowAndToolAgree_data()
{
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("heatmap");
    const auto mode = [](const char *name) {
        return QStringList{QString("sampling.") + name};
    };
    for (const char *name : {"nearest", "bilinear", "mipmap", "affine", "forward"})
        QTest::newRow(name) << mode(name) << QStringList{"--sampling", name} << false;
    QTest::newRow("anisotropic, cap 4") << QStringList{"sampling.anisotropic", "ewa.maxaniso.4"}
                                        << QStringList{"--sampling", "anisotropic", "--aniso", "4"} << false;
    QTest::newRow("anisotropic, cap 1") << QStringList{"sampling.anisotropic", "ewa.maxaniso.1"}
                                        << QStringList{"--sampling", "anisotropic", "--max-aniso", "1"} << false;
    QTest::newRow("supersampled 3x3") << QStringList{"sampling.supersampled", "supersampled.samples.3"}
                                      << QStringList{"--sampling", "supersampled", "--samples", "3"} << false;
    QTest::newRow("error of bilinear") << QStringList{"sampling.bilinear", "overlay.error"}
                                       << QStringList{"--sampling", "bilinear"} << true;
    QTest::newRow("ewa, cap 2, bias +1/2") << QStringList{"sampling.ewa", "ewa.maxaniso.2", "lodbias.0.5"}
                                           << QStringList{"--sampling", "ewa", "--max-aniso", "2", "--lod-bias", "0.5"}
                                           << false;
    QTest::newRow("mipmap, bias -1") << QStringList{"sampling.mipmap", "lodbias.-1"}
                                     << QStringList{"--sampling", "mipmap", "--lod-bias", "-1"} << false;
    QTest::newRow("error of ewa") << QStringList{"sampling.ewa", "overlay.error"} << QStringList{"--sampling", "ewa"}
                                  << true;
    QTest::newRow("anisotropic in linear light") << QStringList{"sampling.anisotropic", "linearlight"}
                                                 << QStringList{"--sampling", "anisotropic", "--linear-light"} << false;
    QTest::newRow("error of supersampled 2x2 in linear light")
        << QStringList{"sampling.supersampled", "supersampled.samples.2", "linearlight", "overlay.error"}
        << QStringList{"--sampling", "supersampled", "--samples", "2", "--linear-light"} << true;
    QTest::newRow("nearest, repeat") << QStringList{"sampling.repeat"} << QStringList{"--repeat"} << false;
    QTest::newRow("error of mipmap, repeat") << QStringList{"sampling.mipmap", "sampling.repeat", "overlay.error"}
                                             << QStringList{"--sampling", "mipmap", "--repeat"} << true;
}

void TestSamplingLab::windowAndToolAgree()
{
    QFETCH(QStringList, actions);
    QFETCH(QStringList, arguments);
    QFETCH(bool, heatmap);
    for (const QString &name : actions)
        Check(name);
    QVERIFY(Draw3D->PassComplete);
    const QString picture = Folder.filePath(heatmap ? "heat.bmp" : "view.bmp");
    const Bitmap fromTool = RunTool(arguments + QStringList{heatmap ? "--heatmap" : "--output", picture}, picture);
    QCOMPARE(fromTool.Width(), 600);
    QVERIFY(Draw3D->Image == fromTool);
}

void TestSamplingLab::dividerFollowsTheDrag()
{
    Check("sampling.bilinear");
    Check("compare.forward");
    QCOMPARE(Lab->Picture().Divider, 300);
    QWidget *image = Draw3D->findChild<QWidget *>("Image");
    QVERIFY(image);
    // Taking the divider moves it, and the eye stays where it was.
    const double alfa = Draw3D->AlfaView;
    QTest::mousePress(image, Qt::LeftButton, {}, QPoint(302, 200));
    QTest::mouseMove(image, QPoint(150, 220));
    QTest::mouseRelease(image, Qt::LeftButton, {}, QPoint(150, 220));
    QTRY_VERIFY_WITH_TIMEOUT(!Lab->Computing(), 30000);
    QCOMPARE(Lab->Picture().Divider, 150);
    QCOMPARE(Draw3D->AlfaView, alfa);

    // Left of it bilinear, right of it forward, each as it renders alone.
    ViewState left = *Draw3D, right = *Draw3D;
    MipPyramid pyramid;
    RenderSampled(left, &FormOfTexture->Texture, {SamplingMode::Bilinear, 8, 4}, pyramid);
    RenderSampled(right, &FormOfTexture->Texture, {SamplingMode::Forward, 8, 4}, pyramid);
    for (int row = 0; row < 600; row += 7) {
        QVERIFY(std::memcmp(Draw3D->Image.ScanLine(row), left.Image.ScanLine(row), 3 * 150) == 0);
        QVERIFY(std::memcmp(Draw3D->Image.ScanLine(row) + 450, right.Image.ScanLine(row) + 450, 3 * 450) == 0);
    }
}

// A split error picture keeps the heat scale's box, figures and all, as the
// unsplit one draws it: the modes' labels go elsewhere.
void TestSamplingLab::dividerLabelsKeepTheHeatScaleClear()
{
    QWidget *image = Draw3D->findChild<QWidget *>("Image");
    QVERIFY(image);
    Check("sampling.bilinear");
    Check("overlay.error");
    const QImage whole = image->grab().toImage();
    // The same mode on both sides: the picture stays, only the divider and its labels come.
    Check("compare.bilinear");
    QCOMPARE(Lab->Picture().Divider, 300);
    const QImage split = image->grab().toImage();
    QCOMPARE(split.size(), whole.size());
    const int height = Draw3D->Image.Height();
    const QRect scale(10, height - 54, 285, 44); // left of the divider's own line
    QCOMPARE(split.copy(scale), whole.copy(scale));
}

// A view in another mode than the program's own says which at its bottom left;
// the program's own view stays bare.
void TestSamplingLab::pictureNamesItsMode()
{
    QWidget *image = Draw3D->findChild<QWidget *>("Image");
    QVERIFY(image);
    const auto plain = [] {
        const Bitmap &b = Draw3D->Image;
        return QImage(b.Bits(), b.Width(), b.Height(), qsizetype(b.BytesPerLine()), QImage::Format_BGR888)
            .convertToFormat(QImage::Format_RGB32);
    };
    const int height = Draw3D->Image.Height();
    const QRect label(0, height - 30, 200, 30);
    Check("sampling.bilinear");
    QImage shown = image->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QVERIFY(shown.copy(label) != plain().copy(label));
    QCOMPARE(shown.copy(0, 0, 600, height - 30), plain().copy(0, 0, 600, height - 30));
    Check("sampling.nearest");
    QCOMPARE(image->grab().toImage().convertToFormat(QImage::Format_RGB32), plain());
}

// The tooltip's level of detail is the filter's own, and the texture window
// gets the pixel's quadrilateral and the texels that the two levels read.
// Worked by hand for the view of initTestCase (angles 35 and 12, distance 45,
// window -0.2 to 0.2 on 600 x 600, texture 300 x 200): the corner (300, 300)
// at the image's centre sees the origin, the texture's centre (150, 100). With
// u = (-sin 35, cos 35, 0), v = (-cos 35 sin 12, -sin 35 sin 12, cos 12) and a
// pixel 0.4 / 600 wide, one column moves the hit point by (0.258, -0.246)
// texels and one row by (1.773, 0.828), of length 1.957: lambda = log2 1.957 =
// 0.968, between levels 0 and 1, 97% of the way to level 1.
void TestSamplingLab::inspectorShowsTheLevel()
{
    QVERIFY(Lab->InspectorLines(300, 300).isEmpty()); // nearest: the inspector as it was
    Check("sampling.mipmap");
    const QString lines = Lab->InspectorLines(300, 300);
    QVERIFY2(lines.contains("Footprint: a column (0.258, -0.246), a row (1.773, 0.828) texels"), qPrintable(lines));
    QVERIFY2(lines.contains("Level of detail: \u03bb = 0.968 (levels 0 and 1, 97% of level 1)"), qPrintable(lines));
    QCOMPARE(Lab->Inspected.Footprint.size(), std::size_t(4));
    QCOMPARE(Lab->Inspected.Levels, QString("levels 0 and 1, 97% of level 1"));
    // The pixel's area is centred on its sample point: the parallelogram's
    // diagonals meet there, and the preimage's nearly.
    const std::vector<TexturePoint> &p = Lab->Inspected.Parallelogram, &q = Lab->Inspected.Footprint;
    QCOMPARE(p.size(), std::size_t(4));
    QVERIFY(std::hypot((p[0].Column + p[2].Column) / 2 - 150, (p[0].Row + p[2].Row) / 2 - 100) < 1e-9);
    // (150, 100) - a/2 - b/2 with the vectors above.
    QVERIFY2(std::hypot(p[0].Column - 148.985, p[0].Row - 99.709) < 1e-3,
             qPrintable(QString("(%1, %2)").arg(p[0].Column, 0, 'f', 4).arg(p[0].Row, 0, 'f', 4)));
    QVERIFY(std::hypot((q[0].Column + q[2].Column) / 2 - 150, (q[0].Row + q[2].Row) / 2 - 100) < 0.01);
    QVERIFY(!Lab->Inspected.Ellipse);
    QCOMPARE(Lab->Inspected.Samples.size(), std::size_t(8));
    QCOMPARE(Lab->Inspected.Samples[0].Level, 0);
    QCOMPARE(Lab->Inspected.Samples[4].Level, 1);
}

// "Linear light" renders the picture again in linear light, says so, and
// unchecked brings the picture back as it was.
void TestSamplingLab::linearLightTogglesThePicture()
{
    Check("sampling.mipmap");
    const Bitmap stored = Draw3D->Image;
    QAction *linear = Lab->Action("linearlight");
    QVERIFY(linear && linear->isCheckable() && !linear->isChecked());
    QCOMPARE(linear->text(), QString("Linear light"));
    linear->trigger();
    QVERIFY(Lab->Choices().LinearLight);
    QTRY_VERIFY_WITH_TIMEOUT(!Lab->Computing(), 30000);
    ViewState expected = *Draw3D;
    MipPyramid pyramid;
    SamplingOptions options{SamplingMode::Mipmap, 8, 4};
    options.LinearLight = true;
    RenderSampled(expected, &FormOfTexture->Texture, options, pyramid);
    QVERIFY(Draw3D->Image == expected.Image);
    QVERIFY(!(Draw3D->Image == stored));
    const QString lines = Lab->InspectorLines(300, 300);
    QVERIFY2(lines.startsWith("Sampling: Mipmap (trilinear), linear light\n"), qPrintable(lines));
    linear->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!Lab->Computing(), 30000);
    QVERIFY(Draw3D->Image == stored);
    QVERIFY(Lab->InspectorLines(300, 300).startsWith("Sampling: Mipmap (trilinear)\n"));
}

// ] and [ step the bias a quarter level while the view window is active,
// and stop at the menu's ends.
void TestSamplingLab::bracketsStepTheBias()
{
    Check("sampling.mipmap");
    Draw3D->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Draw3D));
    QTest::keyClick(Draw3D, Qt::Key_BracketRight);
    QTest::keyClick(Draw3D, Qt::Key_BracketRight);
    QCOMPARE(Lab->Choices().LodBias, 0.5);
    QVERIFY(Lab->Action("lodbias.0.5")->isChecked());
    QTest::keyClick(Draw3D, Qt::Key_BracketLeft);
    QCOMPARE(Lab->Picture().Sampling.LodBias, 0.25);
    Check("lodbias.-4");
    QTest::keyClick(Draw3D, Qt::Key_BracketLeft);
    QCOMPARE(Lab->Choices().LodBias, -4.0);
    QTRY_VERIFY_WITH_TIMEOUT(!Lab->Computing(), 30000);
}

// EWA's lines: the ellipse's semi-axes (1/sqrt(3) of the footprint's), its
// axis ratio and what the cap made of it, the bias in the level of detail.
// The footprint (0.258, -0.246), (1.773, 0.828) gives P = 1.0700,
// Q = 0.4678, R = 0.2487, semi-axes 1.132 and 0.191, a ratio of 5.92; the
// cap 2 lengthens the minor axis to 0.566, and log2(0.566) + 1 is 0.179.
void TestSamplingLab::inspectorShowsTheEllipse()
{
    Check("sampling.ewa");
    Check("ewa.maxaniso.2");
    Check("lodbias.1");
    const QString lines = Lab->InspectorLines(300, 300);
    QVERIFY2(lines.contains("Sampling: EWA, cap 2, LOD bias +1"), qPrintable(lines));
    QVERIFY2(lines.contains("Level of detail: \u03bb = 0.179 (levels 0 and 1, 18% of level 1, LOD bias +1 included)"),
             qPrintable(lines));
    QVERIFY2(lines.contains("Ellipse: semi-axes 1.132 and 0.191 texels"), qPrintable(lines));
    QVERIFY2(lines.contains("Anisotropy: \u03b7 = major / minor = 5.92"), qPrintable(lines));
    QVERIFY2(lines.contains("capped at 2: minor axis 0.566"), qPrintable(lines));
    QVERIFY(Lab->Inspected.Ellipse);
    QVERIFY(std::abs(Lab->Inspected.Ellipse->Major - 1.132) < 5e-4);
    QVERIFY(std::abs(Lab->Inspected.Ellipse->CappedMinor - 0.566) < 5e-4);
    double shares = 0;
    for (const SampleSite &site : Lab->Inspected.Samples)
        shares += site.Weight;
    QVERIFY(Lab->Inspected.Samples.size() > 4);
    QVERIFY(std::abs(shares - 1) < 1e-9);
}

void TestSamplingLab::inspectorShowsTheProbes_data()
{
    QTest::addColumn<QString>("cap");
    QTest::addColumn<QString>("level");
    QTest::addColumn<QString>("probes");
    QTest::addColumn<int>("count");
    // The same footprint is 0.356 and 1.957 texels long, a ratio of 5.490:
    // 6 probes, 0.326 texels apart, log2 of which is -1.617; 4 under the cap 4.
    QTest::newRow("as many as the ratio rounded up") << "16" << "-1.617 (log2 of the longer vector / N, N = 6 probes"
                                                     << "N = \u2308\u03b7\u2309 = 6" << 6;
    QTest::newRow("capped") << "4" << "-1.032 (log2 of the longer vector / N, N = 4 probes" << "N = 4, the cap" << 4;
}

// The anisotropic mode's lines: the pixel's number of probes, its level of
// detail, and as many probes among the places read.
void TestSamplingLab::inspectorShowsTheProbes()
{
    QFETCH(QString, cap);
    QFETCH(QString, level);
    QFETCH(QString, probes);
    QFETCH(int, count);
    Check("sampling.anisotropic");
    Check("ewa.maxaniso." + cap);
    const QString lines = Lab->InspectorLines(300, 300);
    QVERIFY2(lines.contains("Sampling: Anisotropic, cap " + cap), qPrintable(lines));
    QVERIFY2(lines.contains("Level of detail: \u03bb = " + level), qPrintable(lines));
    QVERIFY2(lines.contains("Anisotropy: \u03b7 = longer / shorter vector = 5.490; probes: " + probes),
             qPrintable(lines));
    QCOMPARE(int(Lab->Inspected.Samples.size()), count);
}

// A grazing pixel at 8x in the texture window: the shapes and their legend
// come with the view footprint overlay and go with it. Left last: it changes
// the view. With TEXELVUE_SHAPES_PICTURE set, the window's picture is saved there.
void TestSamplingLab::shapesFollowTheFootprintOverlay()
{
    RenderView(35, 8, 45, 1.2);
    Check("sampling.ewa");
    // From the bottom up, the first pixel well inside the texture whose longer
    // footprint vector spans 16 to 20 texels.
    const int Wt = FormOfTexture->Texture.Width(), Ht = FormOfTexture->Texture.Height();
    const auto inside = [&](const TexelFootprint &f) {
        return f.InFront && f.U > 20 && f.U < Wt - 20 && f.V > 20 && f.V < Ht - 20;
    };
    int column = 0, row = 0;
    for (int c = 100; c <= 500 && !column; c += 50)
        for (int r = 599; r > 0 && !column; --r) {
            const TexelFootprint f = FootprintAt(*Draw3D, Wt, Ht, c, r);
            if (inside(f) && ProbeAxisOf(f).Longer > 16 && ProbeAxisOf(f).Longer < 20)
                column = c, row = r;
        }
    QVERIFY(column);
    const TexelFootprint f = FootprintAt(*Draw3D, Wt, Ht, column, row);

    Whole->Zoom->SetZoom(8);
    FormOfTexture->show();
    QVERIFY(QTest::qWaitForWindowExposed(FormOfTexture));

    // The preimage's cyan, counted where the texture itself has none.
    const auto cyan = [] {
        const QImage picture = FormOfTexture->ImageView->grab().toImage();
        int count = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QColor c = picture.pixelColor(x, y);
                count += c.red() < 40 && c.green() > 200 && c.blue() > 230;
            }
        return count;
    };
    const int before = cyan();
    QVERIFY(!Lab->InspectorLines(column, row).isEmpty());
    QVERIFY(Lab->Inspected.Ellipse);
    Whole->Aids->ShowFootprintAction->setChecked(false);
    QCOMPARE(cyan(), before);
    Whole->Aids->ShowFootprintAction->setChecked(true);
    // The toggle repainted the window without ending the inspection.
    QVERIFY(!Lab->Inspected.Footprint.empty());
    QVERIFY2(cyan() > before + 30, qPrintable(QString("%1 against %2").arg(cyan()).arg(before)));
    if (const QString path = qEnvironmentVariable("TEXELVUE_SHAPES_PICTURE"); !path.isEmpty()) {
        // The pixel's sample point in the middle of the window (the overlay's
        // toggle scrolled to the view footprint).
        QScrollArea *scroller = FormOfTexture->Scroller;
        scroller->horizontalScrollBar()->setValue(int(f.U * 8) - scroller->viewport()->width() / 2);
        scroller->verticalScrollBar()->setValue(int(f.V * 8) - scroller->viewport()->height() / 2);
        const QPoint corner(scroller->horizontalScrollBar()->value(), scroller->verticalScrollBar()->value());
        QVERIFY(FormOfTexture->ImageView->grab(QRect(corner, scroller->viewport()->size())).save(path));
    }
    Whole->Aids->ShowFootprintAction->setChecked(false);
}

TEXELVUE_GUI_TEST_MAIN(TestSamplingLab)
#include "tst_sampling_lab.moc"
