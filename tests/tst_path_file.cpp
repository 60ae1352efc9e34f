// Path files: keyframes named as view files or held inline, their textures
// found as view files find theirs, and what is not a path file refused with
// its reason.
#include "Errors.h"
#include "PathFile.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

class TestPathFile : public QObject {
    Q_OBJECT
private slots:
    void roundTrip();
    void keyframesNamedAndInline();
    void refused_data();
    void refused();
    void windowsWithoutExtent_data();
    void windowsWithoutExtent();
    void readOnlyFromRegularFiles_data();
    void readOnlyFromRegularFiles();
    void settingsOfTheSegmentsStart();
};

namespace {
SavedView View(double alpha, const QString &texture)
{
    SavedView view;
    view.Figures.AlfaView = alpha;
    view.Texture = texture;
    return view;
}

QJsonObject Inline(double alpha, const QString &texture = "t.bmp")
{
    return QJsonDocument::fromJson(WriteViewFile(View(alpha, "/lessons/" + texture), "/lessons")).object();
}

QByteArray PathText(const QJsonArray &keyframes)
{
    return QJsonDocument(QJsonObject{{"format", "texelvue-path"}, {"version", 1}, {"keyframes", keyframes}}).toJson();
}

void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
}
} // namespace

void TestPathFile::roundTrip()
{
    SavedPath path;
    path.Keyframes = {{View(0.1 + 0.2, "/lessons/textures/t.bmp"), 2.5}, {View(-30, "/lessons/textures/t.bmp"), 0}};
    path.Keyframes[1].View.Sampling.Mode = SamplingMode::Mipmap;
    path.Keyframes[1].View.Horizon = true;
    QVERIFY(ReadPathFile(WritePathFile(path, "/lessons/paths"), "/lessons/paths") == path);
    QVERIFY_THROWS_EXCEPTION(TexelError, WritePathFile(SavedPath(), "/lessons"));
}

// A keyframe's view file is found beside the path file, and that view's
// texture beside the view file; an inline view's texture beside the path.
void TestPathFile::keyframesNamedAndInline()
{
    QTemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkpath("views/more") && QDir().mkpath(folder.path() + "/:odd"));
    const QString texture = folder.filePath("views/t.bmp");
    WriteViewFileAt(View(10, texture), folder.filePath("views/a.texelvue.json"));
    WriteViewFileAt(View(20, ""), folder.filePath("views/more/b.texelvue.json"));
    WriteViewFileAt(View(30, texture), folder.path() + "/:odd/c.texelvue.json");
    WriteFile(folder.filePath("lesson.texelvue-path.json"),
              PathText({QJsonObject{{"view", "views/a.texelvue.json"}, {"seconds", 2}},
                        QJsonObject{{"view", folder.filePath("views/more/b.texelvue.json")}, {"seconds", 0.5}},
                        QJsonObject{{"view", ":odd/c.texelvue.json"}, {"seconds", 1}},
                        QJsonObject{{"view", Inline(40, "views/t.bmp")}}}));
    const SavedPath path = ReadPathFileAt(folder.filePath("lesson.texelvue-path.json"));
    QCOMPARE(path.Keyframes.size(), std::size_t(4));
    for (std::size_t index = 0; index < 4; ++index) {
        QCOMPARE(path.Keyframes[index].View.Figures.AlfaView, 10.0 * double(index + 1));
        // The second view names no texture and takes the first's.
        QCOMPARE(path.Keyframes[index].View.Texture, texture);
    }
    QCOMPARE(path.Keyframes[0].Seconds, 2.0);
    QCOMPARE(path.Keyframes[1].Seconds, 0.5);
    QCOMPARE(path.Keyframes[3].Seconds, 0.0);
}

void TestPathFile::refused_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("message"); // a part of the message

    const QJsonObject first{{"view", Inline(0)}, {"seconds", 2}};
    const QJsonObject last{{"view", Inline(90)}};
    const QByteArray good = PathText({first, last});
    const auto with = [&good](const char *key, const QJsonValue &value) {
        QJsonObject object = QJsonDocument::fromJson(good).object();
        if (value.isUndefined())
            object.remove(key);
        else
            object[key] = value;
        return QJsonDocument(object).toJson();
    };
    const auto firstWith = [&](const char *key, const QJsonValue &value) {
        QJsonObject keyframe = first;
        if (value.isUndefined())
            keyframe.remove(key);
        else
            keyframe[key] = value;
        return PathText({keyframe, last});
    };
    QJsonObject farAway = Inline(0);
    farAway["distance"] = 0;
    QJsonObject noAngle = Inline(90);
    noAngle.remove("alpha");

    QTest::newRow("cut short") << good.left(good.size() / 2) << "malformed JSON";
    QTest::newRow("a list, not an object") << QByteArray("[]") << "not a JSON object";
    QTest::newRow("a view file, not a path") << WriteViewFile(SavedView(), "/") << "\"format\" is not \"texelvue-path\"";
    QTest::newRow("no version") << with("version", QJsonValue::Undefined) << "\"version\"";
    QTest::newRow("newer version") << with("version", 2) << "newer Texelvue";
    QTest::newRow("no keyframes") << with("keyframes", QJsonValue::Undefined) << "\"keyframes\" is missing";
    QTest::newRow("keyframes an object") << with("keyframes", QJsonObject()) << "\"keyframes\" is missing or not a list";
    QTest::newRow("an empty list") << PathText({}) << "\"keyframes\" is empty";
    QTest::newRow("more keyframes than the bound")
        << PathText(QJsonArray::fromVariantList(QVariantList(MaxPathKeyframes + 1, QVariant(1))))
        << "\"keyframes\" holds more than 1000";
    QTest::newRow("a keyframe a number") << PathText({first, 3}) << "keyframe 2 is not an object";
    QTest::newRow("no view") << firstWith("view", QJsonValue::Undefined) << "keyframe 1: \"view\" is missing";
    QTest::newRow("view a number") << firstWith("view", 7) << "keyframe 1: \"view\"";
    QTest::newRow("inline view without an angle")
        << PathText({first, QJsonObject{{"view", noAngle}}}) << "keyframe 2: Not a view file Texelvue can read: \"alpha\"";
    QTest::newRow("view file missing") << firstWith("view", "/nowhere/a.texelvue.json")
                                       << "keyframe 1: Cannot open file /nowhere/a.texelvue.json";
    QTest::newRow("no seconds before the last") << firstWith("seconds", QJsonValue::Undefined)
                                                << "keyframe 1: \"seconds\" is missing or not a number from 0";
    QTest::newRow("seconds as text") << firstWith("seconds", "2") << "keyframe 1: \"seconds\"";
    QTest::newRow("seconds below 0") << firstWith("seconds", -1) << "keyframe 1: \"seconds\"";
    QTest::newRow("seconds on the last below 0")
        << PathText({first, QJsonObject{{"view", Inline(90)}, {"seconds", -1}}}) << "keyframe 2: \"seconds\"";
    QTest::newRow("longer than an hour") << firstWith("seconds", MaxPathSeconds + 1) << "more than 3600 seconds";
    QTest::newRow("a distance of 0, no logarithm") << firstWith("view", farAway) << "keyframe 1: \"distance\" is not above 0";
    QTest::newRow("another texture")
        << PathText({first, QJsonObject{{"view", Inline(90, "other.bmp")}}}) << "keyframe 2: its \"texture\"";
    QJsonObject pattern = Inline(90);
    pattern["texture"] = "pattern:star:256";
    QTest::newRow("a test pattern after a texture file")
        << PathText({first, QJsonObject{{"view", pattern}}}) << "keyframe 2: its \"texture\"";
}

void TestPathFile::refused()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, message);
    try {
        ReadPathFile(text, "/lessons");
        QFAIL("accepted");
    } catch (const TexelError &error) {
        QVERIFY2(QString(error.what()).contains(message), error.what());
    }
}

void TestPathFile::windowsWithoutExtent_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("message"); // the whole reason after "Not a path file Texelvue can read: "; empty: read

    // An inline keyframe of window x1..x2, y1..y2, `seconds` to the next.
    const auto keyframe = [](double x1, double x2, double y1, double y2, double seconds = 2) {
        QJsonObject view = Inline(0);
        view["window"] = QJsonObject{{"x1", x1}, {"x2", x2}, {"y1", y1}, {"y2", y2}};
        return QJsonObject{{"view", view}, {"seconds", seconds}};
    };
    QTest::newRow("a keyframe of no width")
        << PathText({keyframe(-0.1, 0.1, -0.1, 0.1), keyframe(0.1, 0.1, -0.1, 0.1)})
        << "keyframe 2: the window has no width (x1 = x2)";
    QTest::newRow("a keyframe of no height")
        << PathText({keyframe(-0.1, 0.1, 0.3, 0.3)}) << "keyframe 1: the window has no height (y1 = y2)";
    QTest::newRow("a width beyond a number")
        << PathText({keyframe(-1e308, 1e308, -0.1, 0.1)})
        << "keyframe 1: the window's width x2 - x1 is beyond the range of a number";
    QTest::newRow("x bounds swapped on the way")
        << PathText({keyframe(-0.1, 0.1, -0.1, 0.1), keyframe(-0.1, 0.1, -0.1, 0.1), keyframe(0.1, -0.1, -0.1, 0.1)})
        << "keyframes 2 and 3: the window turns over between them (x2 - x1 from 0.2 to -0.2), and where it turns "
           "it has no width";
    QTest::newRow("y bounds swapped on the way")
        << PathText({keyframe(-0.1, 0.1, 0.1, -0.3, 0.5), keyframe(-0.1, 0.1, -0.1, 0.1)})
        << "keyframes 1 and 2: the window turns over between them (y2 - y1 from -0.4 to 0.2), and where it turns "
           "it has no height";
    QTest::newRow("swapped at a cut: no frame between")
        << PathText({keyframe(-0.1, 0.1, -0.1, 0.1, 0), keyframe(0.1, -0.1, 0.1, -0.1)}) << QString();
    QTest::newRow("mirrored throughout")
        << PathText({keyframe(0.1, -0.1, 0.1, -0.1), keyframe(0.3, -0.1, 0.2, -0.1)}) << QString();
}

// A window that has no width or height at some frame is refused when the path
// is read, naming the keyframes, rather than failing at that frame; a path
// that the reader refuses is not written either.
void TestPathFile::windowsWithoutExtent()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, message);
    SavedPath read;
    try {
        read = ReadPathFile(text, "/lessons");
        QVERIFY2(message.isEmpty(), "accepted");
    } catch (const TexelError &error) {
        QCOMPARE(QString(error.what()), "Not a path file Texelvue can read: " + message);
        return;
    }
    const QJsonArray keyframes = QJsonDocument::fromJson(text).object().value("keyframes").toArray();
    QCOMPARE(read.Keyframes.size(), std::size_t(keyframes.size()));
    // The same keyframes swapped over a segment of time cannot be saved.
    read.Keyframes.front().Seconds = 1;
    if (PathWindowFault(read).isEmpty())
        return;
    try {
        WritePathFile(read, "/lessons");
        QFAIL("written");
    } catch (const TexelError &error) {
        QVERIFY2(QString(error.what()).startsWith("Cannot save the path: keyframes 1 and 2: the window turns over"),
                 error.what());
    }
}

void TestPathFile::readOnlyFromRegularFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message"); // empty: read; %1: the file's path
    QTest::newRow("a device without end") << "/dev/zero" << "Cannot open file /dev/zero";
    QTest::newRow("a folder") << "folder" << "Cannot open file %1";
    QTest::newRow("1 MiB") << "1048576 bytes" << "";
    QTest::newRow("a byte more") << "1048577 bytes" << "the file is larger than 1 MiB";
}

void TestPathFile::readOnlyFromRegularFiles()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    QTemporaryDir folder;
    QString path = folder.filePath("lesson.texelvue-path.json");
    if (kind == "/dev/zero") {
        path = kind;
    } else if (kind == "folder") {
        QVERIFY(QDir().mkdir(path));
    } else {
        // A valid path, padded with white space to the size.
        QByteArray text = PathText({QJsonObject{{"view", Inline(0)}}});
        text.append(QByteArray(kind.section(' ', 0, 0).toInt() - text.size(), ' '));
        WriteFile(path, text);
    }
    try {
        const SavedPath read = ReadPathFileAt(path);
        QVERIFY2(message.isEmpty(), "read");
        QCOMPARE(read.Keyframes.size(), std::size_t(1));
    } catch (const TexelError &error) {
        QVERIFY2(!message.isEmpty(), error.what());
        const QString expected = message.contains("%1") ? message.arg(path) : message;
        QVERIFY2(QString(error.what()).contains(expected), error.what());
    }
}

// A frame takes its sampling and overlays from the keyframe its segment
// starts at, its figures from the interpolation.
void TestPathFile::settingsOfTheSegmentsStart()
{
    SavedPath path;
    path.Keyframes = {{View(0, "/t.bmp"), 1}, {View(90, "/t.bmp"), 1}, {View(180, "/t.bmp"), 0}};
    path.Keyframes[1].View.Sampling.Mode = SamplingMode::Bilinear;
    path.Keyframes[1].View.Footprint = true;
    path.Keyframes[2].View.Sampling.Mode = SamplingMode::Mipmap;

    const SavedView early = ViewOfPathAt(path, 0.5);
    QCOMPARE(early.Sampling.Mode, SamplingMode::Nearest);
    QCOMPARE(early.Figures.AlfaView, 45.0);
    const SavedView arrived = ViewOfPathAt(path, 1);
    QVERIFY(arrived == path.Keyframes[1].View);
    const SavedView later = ViewOfPathAt(path, 1.999);
    QCOMPARE(later.Sampling.Mode, SamplingMode::Bilinear);
    QVERIFY(later.Footprint);
    QVERIFY(ViewOfPathAt(path, 2) == path.Keyframes[2].View);
}

QTEST_GUILESS_MAIN(TestPathFile)
#include "tst_path_file.moc"
