#include "RenderProgress.h"
#include "RenderToolOptions.h"

#include <QStringList>
#include <QTest>

#include <cmath>

namespace {
std::vector<std::string> Arguments(const QStringList &list)
{
    std::vector<std::string> arguments;
    for (const QString &argument : list)
        arguments.push_back(argument.toStdString());
    return arguments;
}
} // namespace

class TestRenderToolOptions : public QObject {
    Q_OBJECT
private slots:
    void accepted_data();
    void accepted();
    void refused_data();
    void refused();
    void sampling_data();
    void sampling();
    void pattern_data();
    void pattern();
    void truth_data();
    void truth();
    void windowYBounds_data();
    void windowYBounds();
    void viewAndFit();
    void progressLine_data();
    void progressLine();
};

void TestRenderToolOptions::accepted_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<double>("alfa");
    QTest::addColumn<double>("x1");
    QTest::addColumn<double>("y2"); // NaN: left to be derived
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");

    const QStringList required = {"--texture", "t.bmp", "--output", "o.png"};
    const double derived = std::nan("");
    QTest::newRow("the panel's defaults") << required << 30.0 << -0.1 << derived << 600 << 600;
    QTest::newRow("negative value after the option")
        << required + QStringList{"--x1", "-0.25"} << 30.0 << -0.25 << derived << 600 << 600;
    QTest::newRow("value after =, exponent, leading blank")
        << required + QStringList{"--x1=-2.5e-1", "--alpha", " 45"} << 45.0 << -0.25 << derived << 600 << 600;
    QTest::newRow("given y2 kept") << required + QStringList{"--y2", ".3"} << 30.0 << -0.1 << 0.3 << 600 << 600;
    QTest::newRow("size") << required + QStringList{"--size", "320x200"} << 30.0 << -0.1 << derived << 320 << 200;
    QTest::newRow("compare without output")
        << QStringList{"--texture", "t.bmp", "--compare", "r.png", "--diff", "d.BMP"} << 30.0 << -0.1 << derived
        << 600 << 600;
}

void TestRenderToolOptions::accepted()
{
    QFETCH(QStringList, arguments);
    QFETCH(double, alfa);
    QFETCH(double, x1);
    QFETCH(double, y2);
    QFETCH(int, width);
    QFETCH(int, height);

    const RenderToolOptions options = ParseRenderToolArguments(Arguments(arguments));
    QVERIFY(!options.Help);
    QCOMPARE(options.Texture, std::string("t.bmp"));
    QCOMPARE(options.AlfaView, alfa);
    QCOMPARE(options.BetaView, 25.0);
    QCOMPARE(options.CenterDist, 50.0);
    QCOMPARE(options.X1, x1);
    QCOMPARE(options.X2, 0.1);
    QCOMPARE(options.Y1, -0.1);
    QCOMPARE(options.Y2.has_value(), !std::isnan(y2));
    if (options.Y2)
        QCOMPARE(*options.Y2, y2);
    QCOMPARE(options.Width, width);
    QCOMPARE(options.Height, height);
}

void TestRenderToolOptions::refused_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message"); // the start of the one-line message

    const QStringList required = {"--texture", "t.bmp", "--output", "o.png"};
    QTest::newRow("comma decimal") << required + QStringList{"--alpha", "2,5"} << "--alpha: not a number: '2,5'";
    QTest::newRow("trailing blank") << required + QStringList{"--beta", "25 "} << "--beta: not a number";
    QTest::newRow("empty number") << required + QStringList{"--distance="} << "--distance: not a number";
    QTest::newRow("exponent without digits") << required + QStringList{"--x2", "1e"} << "--x2: not a number";
    QTest::newRow("beyond a double") << required + QStringList{"--y1", "-1e400"} << "--y1: Floating point overflow";
    QTest::newRow("missing value at the end") << required + QStringList{"--y2"} << "--y2: missing value";
    QTest::newRow("unknown option") << required + QStringList{"--gamma", "3"} << "--gamma: unknown option";
    QTest::newRow("single dash") << required + QStringList{"-alpha", "3"} << "-alpha: unexpected argument";
    QTest::newRow("stray word") << required + QStringList{"extra"} << "extra: unexpected argument";
    QTest::newRow("option twice") << required + QStringList{"--alpha", "1", "--alpha", "2"} << "--alpha: given twice";
    QTest::newRow("size without x") << required + QStringList{"--size", "600"} << "--size: not a size";
    QTest::newRow("size of zero") << required + QStringList{"--size", "0x600"} << "--size: not a size";
    QTest::newRow("size signed") << required + QStringList{"--size", "+600x600"} << "--size: not a size";
    QTest::newRow("size too large") << required + QStringList{"--size", "16385x1"} << "--size: not a size";
    QTest::newRow("no texture") << QStringList{"--output", "o.png"} << "--texture: missing";
    QTest::newRow("no output, no compare") << QStringList{"--texture", "t.bmp"} << "--output: missing";
    QTest::newRow("output of another format") << QStringList{"--texture", "t.bmp", "--output", "o.jpg"}
                                              << "--output: the file name must end in .png or .bmp";
    QTest::newRow("extension only in the folder")
        << QStringList{"--texture", "t.bmp", "--output", "a.png/o"} << "--output: the file name must end";
    QTest::newRow("diff without compare") << required + QStringList{"--diff", "d.png"} << "--diff: needs --compare";
    QTest::newRow("sampling mode in capitals") << required + QStringList{"--sampling", "Bilinear"}
                                               << "--sampling: not a sampling mode";
    QTest::newRow("three probes") << required + QStringList{"--sampling", "anisotropic", "--aniso", "3"}
                                  << "--aniso: the max anisotropy is 1, 2, 4, 8 or 16";
    QTest::newRow("probes without a mode they cap") << required + QStringList{"--aniso", "4"}
                                                    << "--aniso: needs --sampling anisotropic or ewa";
    QTest::newRow("the cap under both names")
        << required + QStringList{"--sampling", "anisotropic", "--aniso", "4", "--max-aniso", "4"}
        << "--aniso: not with --max-aniso";
    QTest::newRow("17 samples") << required + QStringList{"--sampling", "supersampled", "--samples", "17"}
                                << "--samples: not a whole number from 1 to 16";
    QTest::newRow("no samples") << required + QStringList{"--sampling", "supersampled", "--samples", "0"}
                                << "--samples: not a whole number";
    QTest::newRow("bias between quarters") << required + QStringList{"--sampling", "mipmap", "--lod-bias", "0.1"}
                                           << "--lod-bias: not a bias from -4 to 4 in steps of 0.25";
    QTest::newRow("bias beyond 4 levels") << required + QStringList{"--sampling", "ewa", "--lod-bias=-4.25"}
                                          << "--lod-bias: not a bias";
    QTest::newRow("bias without a mode it moves") << required + QStringList{"--sampling", "bilinear", "--lod-bias", "1"}
                                                  << "--lod-bias: needs --sampling mipmap, anisotropic or ewa";
    QTest::newRow("cap of 3") << required + QStringList{"--sampling", "ewa", "--max-aniso", "3"}
                              << "--max-aniso: the max anisotropy is 1, 2, 4, 8 or 16";
    QTest::newRow("cap without a mode it caps") << required + QStringList{"--sampling", "mipmap", "--max-aniso", "4"}
                                                << "--max-aniso: needs --sampling anisotropic or ewa";
    QTest::newRow("tolerance without compare") << required + QStringList{"--tolerance", "2"}
                                               << "--tolerance: needs --compare";
    QTest::newRow("truth without a heat map") << required + QStringList{"--truth", "squares"}
                                              << "--truth: needs --heatmap or --error-table";
    QTest::newRow("truth unknown") << required + QStringList{"--heatmap", "h.png", "--truth", "bilinear"}
                                   << "--truth: not a ground truth (blended or squares): 'bilinear'";
    QTest::newRow("tolerance beyond a byte")
        << QStringList{"--texture", "t.bmp", "--compare", "r.png", "--tolerance", "256"}
        << "--tolerance: not a whole number from 0 to 255";
    QTest::newRow("pattern unknown") << QStringList{"--pattern", "checkers", "--output", "o.png"}
                                     << "--pattern: not a test pattern NAME[:SIZE] (checker-1, checker-2, checker-4, "
                                        "checker-8, star, grid, stripes; SIZE a power of two from 64 to 4096): "
                                        "'checkers'";
    QTest::newRow("pattern size not a power of two") << QStringList{"--pattern=star:100", "--output", "o.png"}
                                                     << "--pattern: not a test pattern";
    QTest::newRow("pattern larger than a texture") << QStringList{"--pattern", "grid:8192", "--output", "o.png"}
                                                   << "--pattern: not a test pattern";
    QTest::newRow("pattern and texture") << required + QStringList{"--pattern", "star"}
                                         << "--pattern: not with --texture";
    QTest::newRow("pattern without output") << QStringList{"--pattern", "star"} << "--output: missing";
    QTest::newRow("heat map of another format") << required + QStringList{"--heatmap", "h.jpg"}
                                                << "--heatmap: the file name must end in .png or .bmp";
    const QStringList path = {"--path", "p.json", "--frames", "f"};
    QTest::newRow("a path with nowhere to go") << QStringList{"--path", "p.json"}
                                               << "--path: needs --frames or --video";
    QTest::newRow("a path with a view angle") << path + QStringList{"--alpha", "3"} << "--alpha: not with --path";
    QTest::newRow("a path with a sampling mode") << path + QStringList{"--sampling", "mipmap"}
                                                 << "--sampling: not with --path";
    QTest::newRow("a path with one picture") << path + QStringList{"--output", "o.png"}
                                             << "--output: not with --path";
    QTest::newRow("frames without a path") << required + QStringList{"--frames", "f"} << "--frames: needs --path";
    QTest::newRow("a rate without a path") << required + QStringList{"--fps", "30"} << "--fps: needs --path";
    QTest::newRow("a path with a LOD bias") << path + QStringList{"--lod-bias", "1"} << "--lod-bias: not with --path";
    QTest::newRow("a path in linear light") << path + QStringList{"--linear-light"}
                                            << "--linear-light: not with --path";
    QTest::newRow("linear light with a value") << required + QStringList{"--linear-light=yes"}
                                               << "--linear-light: takes no value";
    QTest::newRow("a path with repeat") << path + QStringList{"--repeat"} << "--repeat: not with --path";
    QTest::newRow("repeat with a value") << required + QStringList{"--repeat=yes"} << "--repeat: takes no value";
    QTest::newRow("no threads") << required + QStringList{"--threads", "0"}
                                << "--threads: not a whole number from 1 to 256: '0'";
    QTest::newRow("more threads than the pool takes") << required + QStringList{"--threads=257"}
                                                      << "--threads: not a whole number from 1 to 256";
    QTest::newRow("no frames a second") << path + QStringList{"--fps", "0"}
                                        << "--fps: not a whole number from 1 to 120";
    QTest::newRow("OpenGL without a filter of its own") << required + QStringList{"--gpu", "--sampling", "ewa"}
                                                        << "--gpu: OpenGL draws nearest, bilinear, mipmap or "
                                                           "anisotropic, not ewa";
    QTest::newRow("OpenGL against a ground truth")
        << required + QStringList{"--gpu", "--heatmap", "h.png", "--truth", "squares"} << "--truth: not with --gpu";
    QTest::newRow("a split without OpenGL") << required + QStringList{"--split", "s.png"} << "--split: needs --gpu";
    QTest::newRow("a pyramid without OpenGL") << required + QStringList{"--gpu-pyramid", "texelvue"}
                                              << "--gpu-pyramid: needs --gpu";
    QTest::newRow("a pyramid unknown") << required + QStringList{"--gpu", "--gpu-pyramid", "mine"}
                                       << "--gpu-pyramid: not a pyramid (driver or texelvue): 'mine'";
    QTest::newRow("a split of another format") << required + QStringList{"--gpu", "--split", "s.jpg"}
                                               << "--split: the file name must end in .png or .bmp";
    QTest::newRow("a path through OpenGL") << path + QStringList{"--gpu"} << "--gpu: not with --path";
    QTest::newRow("bounds without a picture") << required + QStringList{"--allow", "gl"}
                                              << "--allow: needs --compare or --gpu";
    QTest::newRow("bounds unknown") << required + QStringList{"--gpu", "--allow", "vulkan"}
                                    << "--allow: not a set of bounds (gl): 'vulkan'";
    QTest::newRow("bounds of a mode OpenGL lacks")
        << QStringList{"--texture", "t.bmp", "--compare", "r.png", "--allow", "gl", "--sampling", "ewa"}
        << "--allow: OpenGL's bounds are for nearest, bilinear, mipmap or anisotropic, not ewa";
    QTest::newRow("a verdict without bounds") << required + QStringList{"--verdict", "v.png"}
                                              << "--verdict: needs --allow gl";
}

void TestRenderToolOptions::refused()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    try {
        ParseRenderToolArguments(Arguments(arguments));
        QFAIL("accepted");
    } catch (const UsageError &error) {
        const QString text = QString::fromStdString(error.what());
        QVERIFY2(text.startsWith(message), qPrintable(text));
        QVERIFY(!text.contains('\n'));
    }
}

void TestRenderToolOptions::sampling_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<SamplingMode>("mode");
    QTest::addColumn<int>("cap");
    QTest::addColumn<int>("samples");
    QTest::addColumn<int>("tolerance");
    QTest::addColumn<bool>("linear");
    QTest::addColumn<bool>("repeat");
    const QStringList required = {"--texture", "t.bmp", "--output", "o.png"};
    QTest::newRow("nearest by default") << required << SamplingMode::Nearest << 16 << 4 << 0 << false << false;
    QTest::newRow("anisotropic, the cap as probes") << required + QStringList{"--sampling", "anisotropic", "--aniso=2"}
                                                    << SamplingMode::Anisotropic << 2 << 4 << 0 << false << false;
    QTest::newRow("anisotropic, the cap by its name")
        << required + QStringList{"--sampling", "anisotropic", "--max-aniso", "1"} << SamplingMode::Anisotropic << 1
        << 4 << 0 << false << false;
    QTest::newRow("ewa, the cap as probes") << required + QStringList{"--sampling", "ewa", "--aniso", "4"}
                                            << SamplingMode::Ewa << 4 << 4 << 0 << false << false;
    QTest::newRow("supersampled 1") << required + QStringList{"--sampling=supersampled", "--samples", "1"}
                                    << SamplingMode::Supersampled << 16 << 1 << 0 << false << false;
    QTest::newRow("heat map alone") << QStringList{"--texture", "t.bmp", "--heatmap", "h.png", "--sampling", "forward"}
                                    << SamplingMode::Forward << 16 << 4 << 0 << false << false;
    QTest::newRow("compare within 255")
        << QStringList{"--texture", "t.bmp", "--compare", "r.png", "--tolerance", "255", "--sampling", "affine"}
        << SamplingMode::Affine << 16 << 4 << 255 << false << false;
    QTest::newRow("linear light") << required + QStringList{"--linear-light", "--sampling", "ewa"}
                                  << SamplingMode::Ewa << 16 << 4 << 0 << true << false;
    QTest::newRow("repeated, in any mode") << required + QStringList{"--repeat", "--sampling", "ewa"}
                                           << SamplingMode::Ewa << 16 << 4 << 0 << false << true;
}

void TestRenderToolOptions::sampling()
{
    QFETCH(QStringList, arguments);
    QFETCH(SamplingMode, mode);
    QFETCH(int, cap);
    QFETCH(int, samples);
    QFETCH(int, tolerance);
    QFETCH(bool, linear);
    QFETCH(bool, repeat);
    const RenderToolOptions options = ParseRenderToolArguments(Arguments(arguments));
    QCOMPARE(options.Sampling.LinearLight, linear);
    QCOMPARE(options.Sampling.Repeat, repeat);
    QCOMPARE(options.Sampling.Mode, mode);
    QCOMPARE(options.Sampling.MaxAniso, cap);
    QCOMPARE(options.Sampling.Samples, samples);
    QCOMPARE(options.Tolerance, tolerance);
}

void TestRenderToolOptions::pattern_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("pattern"); // as TestPatternText writes it; empty for none
    const QStringList output = {"--output", "o.png"};
    QTest::newRow("name alone, 256 texels") << output + QStringList{"--pattern", "checker-2"} << "checker-2:256";
    QTest::newRow("name and size after =") << output + QStringList{"--pattern=stripes:4096"} << "stripes:4096";
    QTest::newRow("over a saved view's texture")
        << output + QStringList{"--view", "v.json", "--pattern", "star:64"} << "star:64";
    QTest::newRow("a file, no pattern") << output + QStringList{"--texture", "star"} << "";
}

void TestRenderToolOptions::pattern()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, pattern);
    const RenderToolOptions options = ParseRenderToolArguments(Arguments(arguments));
    QCOMPARE(QString::fromStdString(options.Pattern ? TestPatternText(*options.Pattern) : ""), pattern);
    QCOMPARE(options.Texture.empty(), !pattern.isEmpty());
}

void TestRenderToolOptions::truth_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<GroundTruth>("truth");
    const QStringList heat = {"--texture", "t.bmp", "--heatmap", "h.png"};
    QTest::newRow("blended by default") << heat << GroundTruth::Blended;
    QTest::newRow("squares") << heat + QStringList{"--truth", "squares"} << GroundTruth::Squares;
    QTest::newRow("blended, after =") << heat + QStringList{"--truth=blended"} << GroundTruth::Blended;
}

void TestRenderToolOptions::truth()
{
    QFETCH(QStringList, arguments);
    QFETCH(GroundTruth, truth);
    QCOMPARE(ParseRenderToolArguments(Arguments(arguments)).Truth, truth);
}

void TestRenderToolOptions::windowYBounds_data()
{
    QTest::addColumn<QStringList>("window");
    QTest::addColumn<double>("y1");
    QTest::addColumn<double>("y2");

    QTest::newRow("16:9 without --fit: y1 stays, y2 derived") << QStringList{"--size", "1600x900"} << -0.1 << 0.0125;
    QTest::newRow("16:9 with --fit: centred on 0") << QStringList{"--size", "1600x900", "--fit"} << -0.05625
                                                   << 0.05625;
    QTest::newRow("--fit keeps a centre off 0")
        << QStringList{"--size", "1600x900", "--fit", "--y1", "0", "--y2", "0.2"} << 0.04375 << 0.15625;
    QTest::newRow("--fit on a tall image") << QStringList{"--size", "300x600", "--fit"} << -0.2 << 0.2;
    QTest::newRow("--fit without y2: centre of the square window")
        << QStringList{"--size", "1600x900", "--fit", "--y1", "0"} << 0.04375 << 0.15625;
}

void TestRenderToolOptions::windowYBounds()
{
    QFETCH(QStringList, window);
    QFETCH(double, y1);
    QFETCH(double, y2);
    const QStringList required = {"--texture", "t.bmp", "--output", "o.png"};
    const YBounds bounds = WindowYBounds(ParseRenderToolArguments(Arguments(required + window)));
    QCOMPARE(bounds.Y1, y1);
    QCOMPARE(bounds.Y2, y2);
}

void TestRenderToolOptions::viewAndFit()
{
    // A view file can stand in for the texture; the options given are noted.
    const RenderToolOptions options =
        ParseRenderToolArguments(Arguments({"--view", "v.json", "--output", "o.png", "--alpha", "3", "--fit"}));
    QCOMPARE(options.View, std::string("v.json"));
    QVERIFY(options.Fit);
    QVERIFY(!options.Quiet);
    QVERIFY(options.Given.count("--alpha") && !options.Given.count("--beta"));
    QVERIFY(ParseRenderToolArguments(Arguments({"--view", "v.json", "--output", "o.png", "--quiet"})).Quiet);
    QVERIFY_THROWS_EXCEPTION(UsageError, ParseRenderToolArguments(Arguments({"--view", "v.json", "--output",
                                                                             "o.png", "--fit=yes"})));
}

void TestRenderToolOptions::progressLine_data()
{
    QTest::addColumn<double>("fraction");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("line");
    const QString empty(30, '.');
    QTest::newRow("nothing done: no time left yet") << 0.0 << 3 << "[" + empty + "]   0 %";
    QTest::newRow("half after 12 s: 12 s more") << 0.5 << 12 << "[" + QString(15, '#') + QString(15, '.') + "]  50 %  12 s left";
    QTest::newRow("a third after 10 s: 20.03 s, rounded up") << 0.333 << 10 << "[" + QString(9, '#') + QString(21, '.') + "]  33 %  21 s left";
    QTest::newRow("all done") << 1.0 << 7 << "[" + QString(30, '#') + "] 100 %  0 s left";
}

void TestRenderToolOptions::progressLine()
{
    QFETCH(double, fraction);
    QFETCH(int, seconds);
    QFETCH(QString, line);
    QCOMPARE(QString::fromStdString(ProgressLine(fraction, std::chrono::seconds(seconds))), line);
}

QTEST_APPLESS_MAIN(TestRenderToolOptions)
#include "tst_render_tool_options.moc"
