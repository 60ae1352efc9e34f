// View files: what is written reads back the same, and what is not a view
// file of a version this program knows is refused with its reason.
#include "Errors.h"
#include "ViewFile.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <limits>
#include <optional>

#include <sys/stat.h>

// Runs view settings through the writer and the reader of view files, and checks the JSON in
// between. A test that writes starts from a SavedView, turns it into bytes with WriteViewFile,
// looks at single fields through Qt's own JSON parser and in many cases hands the bytes on to
// ReadViewFile. Tests of earlier versions start from JSON typed out by hand instead, and the last
// two go through real files in a temporary folder. The rule behind the version tables is that a
// file carries the lowest version whose reader shows the same picture, while settings that do not
// touch the picture are still written. The tests share no state, only the view built by Sample(),
// so they can run alone or in another order.
class TestViewFile : public QObject {
    Q_OBJECT
private slots:
    // Qt Test finds its tests through these private slots and pairs them by name: the slot ending
    // in _data fills a table, then the slot without the ending runs once per row. Renaming one of
    // a pair without the other cuts the test off from its rows.
    void roundTrip_data();
    void roundTrip();
    void versionWritten_data();
    void versionWritten();
    void capOfEarlierFiles_data();
    void capOfEarlierFiles();
    void patternWrittenByName();
    void linearLightWritten_data();
    void linearLightWritten();
    void truthWritten_data();
    void truthWritten();
    void truthOfEarlierFiles_data();
    void truthOfEarlierFiles();
    void firstVersionTakesDefaults();
    void texturePathRelativeToTheFile_data();
    void texturePathRelativeToTheFile();
    void refused_data();
    void refused();
    void notFiniteNotWritten();
    void fileOnDisk();
    void readOnlyFromRegularFiles_data();
    void readOnlyFromRegularFiles();
};

namespace {
// The view the tests start from where the defaults would prove too little: it has odd figures, a
// texture and several overlays on. Its heat map is on with the ground truth left at its default,
// which truthWritten_data puts in version 6.
SavedView Sample()
{
    SavedView view;
    // 0.1 + 0.2 is 0.30000000000000004: every bit must come back.
    view.Figures = {0.1 + 0.2, -89.99999999999999, 1e-300, -0.123, 0.2, -0.1, 0.223 + 1e-17};
    // Lies outside /lessons/views, the folder several tests write for, so the stored path has to
    // climb: ../textures/checker.bmp.
    view.Texture = "/lessons/textures/checker.bmp";
    view.Sampling.Mode = SamplingMode::Bilinear;
    view.Sampling.Error = true;
    view.Footprint = true;
    view.Horizon = true;
    return view;
}
} // namespace

void TestViewFile::roundTrip_data()
{
    QTest::addColumn<SavedView>("view");
    QTest::newRow("figures to the last bit, texture, sampling, overlays") << Sample();
    SavedView bare = Sample();
    bare.Texture.clear();
    // Back to the default sampling as a whole, which also drops the heat map that Sample() turns
    // on.
    bare.Sampling = {};
    bare.Footprint = bare.Horizon = false;
    QTest::newRow("no texture, no overlays") << bare;
    SavedView defaults;
    QTest::newRow("the panel's start view") << defaults;
    SavedView split = Sample();
    // Assigns the whole sampling, so nothing of Sample()'s sampling carries over into this row or
    // the two copied from it.
    split.Sampling = {{SamplingMode::Anisotropic, 16, 8}, SamplingMode::Supersampled, true, false};
    QTest::newRow("cap, samples, comparison and mip levels") << split;
    SavedView fewest = split;
    // 2 is the smallest cap that is still written as "probes"; see versionWritten.
    fewest.Sampling.MaxAniso = 2;
    fewest.Sampling.Samples = 1;
    fewest.Sampling.Compare.reset();
    QTest::newRow("fewest probes and samples, no split") << fewest;
    SavedView capped = fewest;
    // A cap of 1 is left out of "probes" and stands in "maxAniso" alone, so the reader must take
    // the anisotropic mode's cap from there. Falling back on the default of 8 would fail this row.
    capped.Sampling.MaxAniso = 1;
    QTest::newRow("anisotropic capped at one probe") << capped;
    SavedView ewa = Sample();
    ewa.Sampling.Mode = SamplingMode::Ewa;
    ewa.Sampling.Compare = SamplingMode::Mipmap;
    // The bias goes in steps of a quarter from -4 to 4, so -1.75 is a legal value between the
    // ends; 0.3 and -4.25 are turned down in refused_data.
    ewa.Sampling.LodBias = -1.75;
    ewa.Sampling.MaxAniso = 16;
    QTest::newRow("EWA beside mipmap, bias and cap") << ewa;
    SavedView blurred = Sample();
    blurred.Sampling.Mode = SamplingMode::Anisotropic;
    blurred.Sampling.LodBias = 4;
    blurred.Sampling.MaxAniso = 1;
    QTest::newRow("largest bias, smallest cap") << blurred;
    SavedView pattern = Sample();
    // Pattern and texture file share the one field "texture" in the file, so the path is cleared
    // before a pattern is set. With both set, only one could come back.
    pattern.Texture.clear();
    pattern.Pattern = TestPattern{TestPatternKind::Stripes, 1024};
    QTest::newRow("a test pattern as the texture") << pattern;
    SavedView linear = pattern;
    linear.Sampling.Mode = SamplingMode::Mipmap;
    linear.Sampling.LinearLight = true;
    QTest::newRow("linear light") << linear;
    SavedView tiled = ewa;
    tiled.Sampling.Repeat = true;
    QTest::newRow("the texture repeated over the plane") << tiled;
}

// The same folder goes to the writer and to the reader, because the texture is stored relative to
// it; with two different folders the path would come back changed.
void TestViewFile::roundTrip()
{
    QFETCH(SavedView, view);
    const SavedView back = ReadViewFile(WriteViewFile(view, "/lessons/views"), "/lessons/views");
    // QCOMPARE takes two doubles as equal when they are merely close, but prints both on failure.
    // A difference in the last bit can only be caught by the comparison of the whole views below.
    QCOMPARE(back.Figures.AlfaView, view.Figures.AlfaView);
    QVERIFY(back == view);
}

// Each row gives the sampling settings and the version they call for. Where several settings ask
// for different versions the highest wins, and a setting that neither side of the divider uses
// asks for nothing.
void TestViewFile::versionWritten_data()
{
    using Split = std::optional<SamplingMode>;
    QTest::addColumn<SamplingMode>("sampling");
    QTest::addColumn<int>("cap");
    QTest::addColumn<int>("samples");
    QTest::addColumn<Split>("compare");
    QTest::addColumn<double>("bias");
    QTest::addColumn<bool>("repeat");
    QTest::addColumn<int>("version");
    // Version 1 wherever a reader of it, taking 8 probes, 4 x 4 samples and no
    // split, shows the same picture; 2 where it would show another.
    QTest::newRow("defaults") << SamplingMode::Nearest << 16 << 4 << Split() << 0.0 << false << 1;
    // Bilinear uses neither the cap nor the samples, so 2 and 16 leave the version at 1 although
    // both differ from what a reader of version 1 takes.
    QTest::newRow("cap unused by bilinear") << SamplingMode::Bilinear << 2 << 16 << Split() << 0.0 << false << 1;
    QTest::newRow("cap 1 unused by nearest") << SamplingMode::Nearest << 1 << 4 << Split() << 0.0 << false << 1;
    QTest::newRow("anisotropic, cap 8: its 8 probes") << SamplingMode::Anisotropic << 8 << 16 << Split() << 0.0
                                                      << false << 1;
    QTest::newRow("anisotropic, cap 16") << SamplingMode::Anisotropic << 16 << 4 << Split() << 0.0 << false << 2;
    QTest::newRow("supersampled 8 x 8") << SamplingMode::Supersampled << 8 << 8 << Split() << 0.0 << false << 2;
    // The split alone calls for version 2, even with counts that version 1 has.
    QTest::newRow("split, default counts") << SamplingMode::Nearest << 8 << 4 << Split(SamplingMode::Mipmap) << 0.0
                                           << false << 2;
    QTest::newRow("cap used right of the divider")
        << SamplingMode::Nearest << 2 << 4 << Split(SamplingMode::Anisotropic) << 0.0 << false << 2;
    // Version 3 where a reader of version 2, which has no EWA and takes no
    // bias, would show another picture; EWA's cap 1 is one of its own.
    QTest::newRow("ewa") << SamplingMode::Ewa << 8 << 4 << Split() << 0.0 << false << 3;
    QTest::newRow("ewa, cap 1") << SamplingMode::Ewa << 1 << 4 << Split() << 0.0 << false << 3;
    // The split asks for 2 and EWA for 3, so 3 is written: the mode right of the divider counts as
    // much as the one on the left.
    QTest::newRow("ewa right of the divider") << SamplingMode::Nearest << 16 << 4 << Split(SamplingMode::Ewa) << 0.0
                                              << false << 3;
    QTest::newRow("bias on mipmap") << SamplingMode::Mipmap << 8 << 4 << Split() << 0.25 << false << 3;
    QTest::newRow("bias on anisotropic right of the divider")
        << SamplingMode::Bilinear << 8 << 4 << Split(SamplingMode::Anisotropic) << -4.0 << false << 3;
    // The bias leaves the version at 1 here, yet versionWritten still expects "lodBias" in the
    // file, so that the setting is kept for a later change of mode.
    QTest::newRow("bias unused by bilinear") << SamplingMode::Bilinear << 8 << 4 << Split() << 1.5 << false << 1;
    // Version 5 only where the plane is tiled, which every older reader would
    // show as the square alone.
    QTest::newRow("repeat, nearest") << SamplingMode::Nearest << 8 << 4 << Split() << 0.0 << true << 5;
    QTest::newRow("repeat beside ewa") << SamplingMode::Nearest << 8 << 4 << Split(SamplingMode::Ewa) << 0.0 << true
                                       << 5;
    // Version 6 where the anisotropic mode is capped at one probe, which no
    // older reader has.
    QTest::newRow("anisotropic, cap 1") << SamplingMode::Anisotropic << 1 << 4 << Split() << 0.0 << false << 6;
    // Three settings meet: EWA asks for 3, the repeat for 5 and the anisotropic cap of 1 for 6,
    // and the highest is written.
    QTest::newRow("cap 1 right of the divider, repeated")
        << SamplingMode::Ewa << 1 << 4 << Split(SamplingMode::Anisotropic) << 0.0 << true << 6;
}

// Puts the row's settings into an otherwise default view, so that no pattern, linear light or heat
// map raises the version as well.
void TestViewFile::versionWritten()
{
    QFETCH(SamplingMode, sampling);
    QFETCH(int, cap);
    QFETCH(int, samples);
    // The type spelled out is the one that Split stands for in the table; QFETCH looks a column up
    // by its name and expects the type it was added with.
    QFETCH(std::optional<SamplingMode>, compare);
    QFETCH(double, bias);
    QFETCH(bool, repeat);
    QFETCH(int, version);
    SavedView view;
    view.Sampling.Mode = sampling;
    view.Sampling.MaxAniso = cap;
    view.Sampling.Samples = samples;
    view.Sampling.Compare = compare;
    view.Sampling.LodBias = bias;
    view.Sampling.Repeat = repeat;
    // The version is checked twice, as the function reports it and as it stands in the written
    // bytes, so that the two cannot drift apart.
    QCOMPARE(ViewFileVersionFor(view), version);
    const QJsonObject written = QJsonDocument::fromJson(WriteViewFile(view, "/")).object();
    QCOMPARE(written.value("version").toInt(), version);
    // The cap under both names where an older reader takes it as it is: as
    // the probes from 2 on, as EWA's cap where it is not the 8 that a file
    // without one means. The bias is written only when it is not 0, so that
    // a file without it has the bytes it had before it existed.
    QCOMPARE(written.value("probes").toInt(), cap > 1 ? cap : 0);
    // With a cap of 16 both fields hold 16. With 8, "probes" is 8 and "maxAniso" is absent, so
    // toInt(8) below supplies the 8. With 1, "probes" is absent and reads as 0 above, while
    // "maxAniso" is 1.
    QCOMPARE(written.contains("maxAniso"), cap != 8);
    QCOMPARE(written.value("maxAniso").toInt(8), cap);
    QCOMPARE(written.contains("lodBias"), bias != 0);
    QCOMPARE(written.contains("repeat"), repeat);
    QCOMPARE(written.value("repeat").toBool(), repeat);
}

// In these files "probes" belongs to the anisotropic mode and "maxAniso" to EWA, and the two may
// differ. The rows give them different values, or leave one out, so that the cap read back tells
// which field it came from.
void TestViewFile::capOfEarlierFiles_data()
{
    QTest::addColumn<QByteArray>("fields"); // the sampling fields of a file of version 3
    QTest::addColumn<int>("cap");
    QTest::newRow("anisotropic: its probes, not EWA's cap")
        << QByteArray(R"("sampling": "anisotropic", "probes": 8, "maxAniso": 16)") << 8;
    // EWA on the left does not decide it: with the anisotropic mode on either side the probes win,
    // so the cap is 4 and not 2.
    QTest::newRow("anisotropic right of the divider: its probes")
        << QByteArray(R"("sampling": "ewa", "compare": "anisotropic", "probes": 4, "maxAniso": 2)") << 4;
    QTest::newRow("ewa: its cap, not the probes")
        << QByteArray(R"("sampling": "ewa", "probes": 16, "maxAniso": 2)") << 2;
    QTest::newRow("ewa without a cap: 8, whatever the probes")
        << QByteArray(R"("sampling": "ewa", "probes": 16)") << 8;
    // Nearest uses no cap at all, and the reader then goes by "maxAniso": 4, not the 2 probes.
    QTest::newRow("nearest: EWA's cap") << QByteArray(R"("sampling": "nearest", "probes": 2, "maxAniso": 4)") << 4;
    QTest::newRow("nearest without a cap: 8") << QByteArray(R"("sampling": "nearest", "probes": 2)") << 8;
    // With no "probes" to go by, the reader takes "maxAniso" even for the anisotropic mode: 1,
    // rather than the default of 8.
    QTest::newRow("anisotropic without probes: EWA's cap")
        << QByteArray(R"("sampling": "anisotropic", "maxAniso": 1)") << 1;
}

// Files of the versions that kept the probes and EWA's cap apart show the
// cap of the mode on show.
void TestViewFile::capOfEarlierFiles()
{
    QFETCH(QByteArray, fields);
    QFETCH(int, cap);
    // The row's fields are spliced in between the comma after "texture" and the closing brace, so
    // a row must hold whole fields without a comma at its end, or the text is no longer JSON.
    const QByteArray text = R"({"format": "texelvue-view", "version": 3, "alpha": 30, "beta": 25, "distance": 50,
        "window": {"x1": -0.1, "x2": 0.1, "y1": -0.1, "y2": 0.1}, "texture": null, )" + fields + "}";
    QCOMPARE(ReadViewFile(text, "/").Sampling.MaxAniso, cap);
}

// A test pattern is written by its name and size where a file's name would
// stand, in a file of version 4, which an older reader refuses.
void TestViewFile::patternWrittenByName()
{
    SavedView view;
    view.Pattern = TestPattern{TestPatternKind::Checker1, 4096};
    const QJsonObject written = QJsonDocument::fromJson(WriteViewFile(view, "/lessons/views")).object();
    QCOMPARE(written.value("texture").toString(), "pattern:checker-1:4096");
    QCOMPARE(written.value("version").toInt(), 4);
    QCOMPARE(ViewFileVersionFor(view), 4);
    // The name alone, as the command line takes it, means the default size.
    QJsonObject shortName = written;
    shortName["texture"] = "pattern:grid";
    const SavedView read = ReadViewFile(QJsonDocument(shortName).toJson(), "/lessons/views");
    // The inner parentheses are needed: without them the preprocessor would split the macro's
    // argument at the comma inside the braces.
    QVERIFY(read.Pattern == (TestPattern{TestPatternKind::Grid, DefaultPatternSize}));
    // The name must not also end up as a path below /lessons/views.
    QVERIFY(read.Texture.isEmpty());
}

// The rows turn on whether some part of the picture averages texels: a filter on either side of
// the divider, or the ground truth behind the heat map. If none does, linear light leaves the
// version where the other settings put it.
void TestViewFile::linearLightWritten_data()
{
    using Split = std::optional<SamplingMode>;
    QTest::addColumn<SamplingMode>("sampling");
    QTest::addColumn<Split>("compare");
    QTest::addColumn<bool>("error");
    QTest::addColumn<bool>("linear");
    QTest::addColumn<int>("version");
    // The heat map is on, but linearLightWritten sets the truth to the squares, which version 1
    // has, so the version stays 1.
    QTest::newRow("off") << SamplingMode::Mipmap << Split() << true << false << 1;
    QTest::newRow("mipmap") << SamplingMode::Mipmap << Split() << false << true << 5;
    QTest::newRow("supersampled") << SamplingMode::Supersampled << Split() << false << true << 5;
    // The split alone would make it 2; bilinear right of the divider averages in linear light and
    // raises it to 5.
    QTest::newRow("a filter right of the divider") << SamplingMode::Nearest << Split(SamplingMode::Bilinear) << false
                                                   << true << 5;
    // Modes that copy one texel show the same picture in either light.
    QTest::newRow("nearest") << SamplingMode::Nearest << Split() << false << true << 1;
    // Neither side averages, so the 2 comes from the split and not from the light.
    QTest::newRow("affine beside forward") << SamplingMode::Affine << Split(SamplingMode::Forward) << false << true
                                           << 2;
    // The heat map's ground truth averages.
    QTest::newRow("nearest's heat map") << SamplingMode::Nearest << Split() << true << true << 5;
}

// Linear light is written only when on, and makes the file version 5 only
// when the picture depends on it.
void TestViewFile::linearLightWritten()
{
    QFETCH(SamplingMode, sampling);
    QFETCH(std::optional<SamplingMode>, compare);
    QFETCH(bool, error);
    QFETCH(bool, linear);
    QFETCH(int, version);
    SavedView view;
    view.Sampling.Mode = sampling;
    view.Sampling.Compare = compare;
    view.Sampling.Error = error;
    view.Sampling.LinearLight = linear;
    view.Sampling.Truth = GroundTruth::Squares; // which every version's reader has
    const QJsonObject written = QJsonDocument::fromJson(WriteViewFile(view, "/")).object();
    QCOMPARE(written.value("version").toInt(), version);
    // The field follows the setting and not the version: nearest in linear light is a version 1
    // file that still holds "linearLight", so the choice is not lost when the picture does not
    // show it.
    QCOMPARE(written.contains("linearLight"), linear);
    QCOMPARE(written.value("linearLight").toBool(), linear);
    QCOMPARE(ReadViewFile(QJsonDocument(written).toJson(), "/").Sampling.LinearLight, linear);
}

void TestViewFile::truthWritten_data()
{
    QTest::addColumn<bool>("error");
    QTest::addColumn<GroundTruth>("truth");
    QTest::addColumn<int>("version");
    // Written only when it is not the blended default; version 6 only where
    // the heat map shows the blended truth, which an older reader would show
    // against the squares.
    QTest::newRow("blended, no heat map") << false << GroundTruth::Blended << 1;
    // The truth shows nowhere without a heat map, so the version stays 1, but the field is
    // written. The reader must follow it here, since a file without the field would give the
    // blended truth.
    QTest::newRow("squares, no heat map") << false << GroundTruth::Squares << 1;
    QTest::newRow("the heat map, blended") << true << GroundTruth::Blended << 6;
    QTest::newRow("the heat map, squares") << true << GroundTruth::Squares << 1;
}

// Checks both directions: the field and version in the JSON, then the truth that comes back from
// it. The view is otherwise default, so the heat map and the truth alone decide the version.
void TestViewFile::truthWritten()
{
    QFETCH(bool, error);
    QFETCH(GroundTruth, truth);
    QFETCH(int, version);
    SavedView view;
    view.Sampling.Error = error;
    view.Sampling.Truth = truth;
    const QJsonObject written = QJsonDocument::fromJson(WriteViewFile(view, "/")).object();
    QCOMPARE(written.value("version").toInt(), version);
    QCOMPARE(written.contains("truth"), truth == GroundTruth::Squares);
    // For the blended truth the field is absent and toString supplies "blended", which must equal
    // the name of the value. The name is passed on without a length, so it has to end in a NUL.
    QCOMPARE(written.value("truth").toString("blended"), QString(GroundTruthName(truth).data()));
    QCOMPARE(ReadViewFile(QJsonDocument(written).toJson(), "/").Sampling.Truth, truth);
}

// The files of these rows hold no "truth" field, so the reader has to work the truth out from the
// version and from whether the heat map is among the overlays.
void TestViewFile::truthOfEarlierFiles_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<QString>("overlay");
    QTest::addColumn<GroundTruth>("truth");
    // Before version 6 a heat map had the squares; without one, the truth
    // shows nowhere and is the default.
    QTest::newRow("version 5, the heat map") << 5 << "overlay.error" << GroundTruth::Squares;
    QTest::newRow("version 1, the heat map") << 1 << "overlay.error" << GroundTruth::Squares;
    QTest::newRow("version 5, no heat map") << 5 << "overlay.horizon" << GroundTruth::Blended;
    // The same file as the first row but for its version: from 6 on, a missing field means the
    // blended truth even with the heat map on.
    QTest::newRow("version 6, the heat map") << 6 << "overlay.error" << GroundTruth::Blended;
}

void TestViewFile::truthOfEarlierFiles()
{
    QFETCH(int, version);
    QFETCH(QString, overlay);
    QFETCH(GroundTruth, truth);
    // arg() fills the lowest numbered marker left, so the version goes to %1 first and the overlay
    // to %2.
    const QByteArray text = QString(R"({"format": "texelvue-view", "version": %1, "alpha": 30, "beta": 25,
        "distance": 50, "window": {"x1": -0.1, "x2": 0.1, "y1": -0.1, "y2": 0.1}, "texture": null,
        "sampling": "nearest", "overlays": ["%2"]})")
                                .arg(version)
                                .arg(overlay)
                                .toUtf8();
    QCOMPARE(ReadViewFile(text, "/").Sampling.Truth, truth);
}

// A file of version 1 with no "probes", "samples" or "compare": the reader must fill them with
// what that version showed, which is 8 probes, 4 x 4 samples and no split.
void TestViewFile::firstVersionTakesDefaults()
{
    // The unknown overlay.grid stands before overlay.horizon, so the check on Horizon below also
    // shows that the reader goes on with the list after skipping a name.
    const QByteArray text = R"({"format": "texelvue-view", "version": 1, "alpha": 40, "beta": 20,
        "distance": 30, "window": {"x1": -0.1, "x2": 0.1, "y1": -0.1, "y2": 0.1},
        "texture": null, "sampling": "anisotropic", "overlays": ["overlay.grid", "overlay.horizon"]})";
    const SavedView view = ReadViewFile(text, "/");
    QCOMPARE(view.Figures.AlfaView, 40.0);
    QCOMPARE(view.Sampling.Mode, SamplingMode::Anisotropic);
    QCOMPARE(view.Sampling.MaxAniso, 8); // the probes of that version
    QCOMPARE(view.Sampling.Samples, 4);
    QVERIFY(!view.Sampling.Compare);
    // An overlay this program does not have is left out.
    QVERIFY(view.Horizon);
    QVERIFY(!view.Footprint && !view.Sampling.MipLevels && !view.Sampling.Error);
}

void TestViewFile::texturePathRelativeToTheFile_data()
{
    QTest::addColumn<QString>("texture");
    QTest::addColumn<QString>("written");
    QTest::newRow("beside the view") << "/lessons/views/a.bmp" << "a.bmp";
    QTest::newRow("below it") << "/lessons/views/tex/a.bmp" << "tex/a.bmp";
    QTest::newRow("in a sister folder") << "/lessons/textures/a.bmp" << "../textures/a.bmp";
    // Qt takes a name beginning with ':' as one of the program's resources.
    QTest::newRow("a name beginning with a colon") << "/lessons/views/:a.bmp" << ":a.bmp";
    // A file whose name reads like a test pattern is still a file.
    QTest::newRow("a file named like a pattern") << "/lessons/views/pattern:star.png" << "./pattern:star.png";
}

// Writes for /lessons/views and reads as if the file lay in /moved/views. For
// /lessons/textures/a.bmp the file holds ../textures/a.bmp, which comes back as
// /moved/textures/a.bmp. cleanPath removes the ".." and the leading "./" from the expected path,
// so the reader must return a path without them too.
void TestViewFile::texturePathRelativeToTheFile()
{
    QFETCH(QString, texture);
    QFETCH(QString, written);
    SavedView view;
    view.Texture = texture;
    const QByteArray text = WriteViewFile(view, "/lessons/views");
    QCOMPARE(QJsonDocument::fromJson(text).object().value("texture").toString(), written);
    // The file and its texture moved together keep finding each other.
    QCOMPARE(ReadViewFile(text, "/moved/views").Texture,
             QDir::cleanPath("/moved/views/" + written));
}

// Each row spoils a valid file in one place, so that the refusal can only come from that place.
// The second column holds just enough of the message to tell which check spoke.
void TestViewFile::refused_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("message"); // a part of the message

    const QByteArray good = WriteViewFile(Sample(), "/lessons/views");
    // Returns the valid file with one top-level field replaced, or removed when the value is
    // Undefined. It parses the good text anew on each call, so changes do not pile up from row to
    // row.
    const auto with = [&good](const char *key, const QJsonValue &value) {
        QJsonObject object = QJsonDocument::fromJson(good).object();
        if (value.isUndefined())
            object.remove(key);
        else
            object[key] = value;
        return QJsonDocument(object).toJson();
    };
    QTest::newRow("cut short") << good.left(good.size() / 2) << "malformed JSON";
    QTest::newRow("empty file") << QByteArray() << "malformed JSON";
    QTest::newRow("a list, not an object") << QByteArray("[1, 2]") << "not a JSON object";
    QTest::newRow("another program's JSON") << with("format", "something-else") << "\"format\"";
    QTest::newRow("no version") << with("version", QJsonValue::Undefined) << "\"version\"";
    QTest::newRow("version not whole") << with("version", 1.5) << "\"version\"";
    // Counted from the program's own newest version, so the row stays one step ahead when that
    // version is raised.
    QTest::newRow("newer version") << with("version", ViewFileVersion + 1) << "newer Texelvue";
    QTest::newRow("angle missing") << with("alpha", QJsonValue::Undefined) << "\"alpha\" is missing";
    QTest::newRow("angle as text") << with("beta", "25") << "\"beta\" is missing or not a number";
    QTest::newRow("window not an object") << with("window", 0.1) << "\"window\"";
    QTest::newRow("window bound missing")
        << with("window", QJsonObject{{"x1", -0.1}, {"x2", 0.1}, {"y1", -0.1}}) << "\"y2\"";
    QTest::newRow("texture a number") << with("texture", 3) << "\"texture\"";
    QTest::newRow("sampling a list") << with("sampling", QJsonArray{"nearest"}) << "\"sampling\"";
    QTest::newRow("sampling unknown")
        << with("sampling", "sinc") << "The view asks for the sampling mode 'sinc', which this Texelvue does not have";
    QTest::newRow("probes not a power of two") << with("probes", 3) << "\"probes\" is not 1, 2, 4, 8 or 16";
    QTest::newRow("probes as text") << with("probes", "16") << "\"probes\"";
    QTest::newRow("no samples") << with("samples", 0) << "\"samples\" is not a whole number from 1 to 16";
    QTest::newRow("too many samples") << with("samples", 17) << "\"samples\"";
    QTest::newRow("samples not whole") << with("samples", 2.5) << "\"samples\"";
    QTest::newRow("comparison a number") << with("compare", 1) << "\"compare\"";
    // 0.3 lies within -4 to 4 but between the steps 0.25 and 0.5, while -4.25 in the next row is a
    // whole step outside the range: two separate conditions behind one message.
    QTest::newRow("bias between quarters") << with("lodBias", 0.3) << "\"lodBias\" is not a number from -4 to 4";
    QTest::newRow("bias beyond 4 levels") << with("lodBias", -4.25) << "\"lodBias\"";
    QTest::newRow("bias as text") << with("lodBias", "1") << "\"lodBias\"";
    QTest::newRow("cap not a power of two") << with("maxAniso", 3) << "\"maxAniso\" is not 1, 2, 4, 8 or 16";
    // 32 is a power of two, so this row tests the upper bound and not the condition of the row
    // before.
    QTest::newRow("cap beyond 16") << with("maxAniso", 32) << "\"maxAniso\"";
    QTest::newRow("linear light as text") << with("linearLight", "true") << "\"linearLight\" is not true or false";
    QTest::newRow("comparison unknown") << with("compare", "sinc") << "the comparison mode 'sinc'";
    // Numbers are not taken for truth values: 1 is refused, as the text "true" is for linear
    // light.
    QTest::newRow("repeat as a number") << with("repeat", 1) << "\"repeat\" is not true or false";
    QTest::newRow("truth unknown") << with("truth", "bilinear") << "\"truth\" is not \"blended\" or \"squares\"";
    QTest::newRow("truth a number") << with("truth", 1) << "\"truth\"";
    QTest::newRow("pattern unknown") << with("texture", "pattern:sinc")
                                     << "The view asks for the test pattern 'sinc', which this Texelvue does not have";
    QTest::newRow("pattern of a size not offered") << with("texture", "pattern:star:100") << "'star:100'";
    // A NUL would cut the message short; it is shown as \0.
    QTest::newRow("pattern name holding a NUL")
        << with("texture", "pattern:star" + QString(QChar(0)) + ":64")
        << "The view asks for the test pattern 'star\\0:64', which this Texelvue does not have";
    // The NUL is added through a QChar because a plain string literal would end at it. The message
    // expected below holds a backslash and the digit 0 in its place.
    QTest::newRow("mode holding a NUL")
        << with("sampling", "nearest" + QString(QChar(0)) + "x")
        << "The view asks for the sampling mode 'nearest\\0x', which this Texelvue does not have";
    // An overlay name the program does not know is skipped, as firstVersionTakesDefaults shows for
    // overlay.grid, but a name of another kind makes the whole list invalid.
    QTest::newRow("overlay of another kind") << with("overlays", QJsonArray{"sampling.nearest"}) << "\"overlays\"";
}

void TestViewFile::refused()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, message);
    try {
        ReadViewFile(text, "/lessons/views");
        // Reached only if the reader threw nothing. An exception other than a TexelError passes
        // the catch below and fails the test as well.
        QFAIL("accepted");
    } catch (const TexelError &error) {
        QVERIFY2(QString(error.what()).contains(message), error.what());
    }
}

// JSON has no way to write infinity as a number, so the writer has to throw instead of producing a
// file that its own reader would refuse.
void TestViewFile::notFiniteNotWritten()
{
    SavedView view;
    view.Figures.CenterDist = std::numeric_limits<double>::infinity();
    QVERIFY_THROWS_EXCEPTION(TexelError, WriteViewFile(view, "/"));
}

void TestViewFile::fileOnDisk()
{
    QTemporaryDir folder;
    const QString path = folder.filePath("a.texelvue.json");
    SavedView view = Sample();
    // No t.bmp is ever created, so the test passes only if a view can be written and read without
    // its texture being there.
    view.Texture = folder.filePath("t.bmp");
    WriteViewFileAt(view, path);
    // ReadViewFileAt is given no folder and must take it from the path, or the texture stored
    // relative to the file would not come back as the same path.
    QVERIFY(ReadViewFileAt(path) == view);
    try {
        ReadViewFileAt(folder.filePath("none.json"));
        QFAIL("a missing file was read");
    } catch (const TexelError &error) {
        QVERIFY2(QString(error.what()).startsWith("Cannot open file "), error.what());
    }
}

// The test compares the kind with fixed words, so a new kind needs a branch there; whatever
// matches none is read as a size in bytes, the number standing first.
void TestViewFile::readOnlyFromRegularFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message"); // empty: read; %1: the file's path
    QTest::newRow("a device without end") << "/dev/zero" << "Cannot open file /dev/zero";
    QTest::newRow("a link to one") << "link to /dev/zero" << "Cannot open file %1";
    QTest::newRow("a named pipe without a writer") << "pipe" << "Cannot open file %1";
    QTest::newRow("a folder") << "folder" << "Cannot open file %1";
    // 1048576 is 1024 x 1024: the bound itself is still read, and one byte more is refused.
    QTest::newRow("1 MiB") << "1048576 bytes" << "";
    QTest::newRow("a byte more") << "1048577 bytes" << "the file is larger than 1 MiB";
}

// A view file is opened as a texture is: a device, a pipe or a folder is
// refused at once, and no more than the bound is ever read.
void TestViewFile::readOnlyFromRegularFiles()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    QTemporaryDir folder;
    QString path = folder.filePath("view.texelvue.json");
    if (kind == "/dev/zero") {
        path = kind;
    } else if (kind == "link to /dev/zero") {
        QVERIFY(QFile::link("/dev/zero", path));
    } else if (kind == "pipe") {
        // Opening a pipe for reading normally waits until someone opens it for writing. Nobody
        // does here, so a reader that simply opened the path would hang instead of failing.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == "folder") {
        QVERIFY(QDir().mkdir(path));
    } else {
        // A valid view, padded with white space to the size.
        QByteArray text = WriteViewFile(Sample(), folder.path());
        // The size is the first word of the kind: "1048577 bytes" gives 1048577, less the length
        // of the view, in spaces. JSON allows white space after the closing brace, so the text
        // stays valid and its size alone can be the reason to refuse it.
        text.append(QByteArray(kind.section(' ', 0, 0).toInt() - text.size(), ' '));
        QFile file(path);
        // The file is closed when it goes out of scope at the end of this branch, which writes out
        // what is still buffered before ReadViewFileAt opens the path.
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(text) == text.size());
    }
    try {
        const SavedView view = ReadViewFileAt(path);
        QVERIFY2(message.isEmpty(), "read");
        // Compared with a round trip in memory for the same folder, so the padding and the way
        // through the disk are what is left to make a difference.
        QVERIFY(view == ReadViewFile(WriteViewFile(Sample(), folder.path()), folder.path()));
    } catch (const TexelError &error) {
        // An error is right only in a row that names a message; for the 1 MiB file it fails the
        // test and shows the reason.
        QVERIFY2(!message.isEmpty(), error.what());
        // replace() changes the string it is called on, so it works on a copy and leaves the
        // fetched message as it was.
        QVERIFY2(QString(error.what()).contains(QString(message).replace("%1", path)), error.what());
    }
}

// Supplies a main() that runs the tests without creating an application object. The .moc file is
// included below because the class with Q_OBJECT is declared in this source file and not in a
// header.
QTEST_APPLESS_MAIN(TestViewFile)
#include "tst_view_file.moc"
