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

class TestViewFile : public QObject {
    Q_OBJECT
private slots:
    void roundTrip_data();
    void roundTrip();
    void texturePathRelativeToTheFile_data();
    void texturePathRelativeToTheFile();
    void refused_data();
    void refused();
    void notFiniteNotWritten();
    void fileOnDisk();
};

namespace {
SavedView Sample()
{
    SavedView view;
    view.AlfaView = 0.1 + 0.2; // 0.30000000000000004: every bit must come back
    view.BetaView = -89.99999999999999;
    view.CenterDist = 1e-300;
    view.X1 = -0.123;
    view.X2 = 0.2;
    view.Y1 = -0.1;
    view.Y2 = 0.223 + 1e-17;
    view.Texture = "/lessons/textures/checker.bmp";
    view.Sampling = "bilinear";
    view.Overlays = {"overlay.footprint", "overlay.grid"};
    return view;
}
} // namespace

void TestViewFile::roundTrip_data()
{
    QTest::addColumn<SavedView>("view");
    QTest::newRow("figures to the last bit, texture, sampling, overlays") << Sample();
    SavedView bare = Sample();
    bare.Texture.clear();
    bare.Overlays.clear();
    bare.Sampling = "nearest";
    QTest::newRow("no texture, no overlays") << bare;
    SavedView defaults;
    QTest::newRow("the panel's start view") << defaults;
}

void TestViewFile::roundTrip()
{
    QFETCH(SavedView, view);
    const SavedView back = ReadViewFile(WriteViewFile(view, "/lessons/views"), "/lessons/views");
    QCOMPARE(back.AlfaView, view.AlfaView);
    QVERIFY(back == view);
}

void TestViewFile::texturePathRelativeToTheFile_data()
{
    QTest::addColumn<QString>("texture");
    QTest::addColumn<QString>("written");
    QTest::newRow("beside the view") << "/lessons/views/a.bmp" << "a.bmp";
    QTest::newRow("below it") << "/lessons/views/tex/a.bmp" << "tex/a.bmp";
    QTest::newRow("in a sister folder") << "/lessons/textures/a.bmp" << "../textures/a.bmp";
}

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

void TestViewFile::refused_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("message"); // a part of the message

    const QByteArray good = WriteViewFile(Sample(), "/lessons/views");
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
    QTest::newRow("newer version") << with("version", ViewFileVersion + 1) << "newer Texelvue";
    QTest::newRow("angle missing") << with("alpha", QJsonValue::Undefined) << "\"alpha\" is missing";
    QTest::newRow("angle as text") << with("beta", "25") << "\"beta\" is missing or not a number";
    QTest::newRow("window not an object") << with("window", 0.1) << "\"window\"";
    QTest::newRow("window bound missing")
        << with("window", QJsonObject{{"x1", -0.1}, {"x2", 0.1}, {"y1", -0.1}}) << "\"y2\"";
    QTest::newRow("texture a number") << with("texture", 3) << "\"texture\"";
    QTest::newRow("sampling a list") << with("sampling", QJsonArray{"nearest"}) << "\"sampling\"";
    QTest::newRow("overlay of another kind") << with("overlays", QJsonArray{"sampling.nearest"}) << "\"overlays\"";
}

void TestViewFile::refused()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, message);
    try {
        ReadViewFile(text, "/lessons/views");
        QFAIL("accepted");
    } catch (const TexelError &error) {
        QVERIFY2(QString(error.what()).contains(message), error.what());
    }
}

void TestViewFile::notFiniteNotWritten()
{
    SavedView view;
    view.CenterDist = std::numeric_limits<double>::infinity();
    QVERIFY_THROWS_EXCEPTION(TexelError, WriteViewFile(view, "/"));
}

void TestViewFile::fileOnDisk()
{
    QTemporaryDir folder;
    const QString path = folder.filePath("a.texelvue.json");
    SavedView view = Sample();
    view.Texture = folder.filePath("t.bmp");
    WriteViewFileAt(view, path);
    QVERIFY(ReadViewFileAt(path) == view);
    try {
        ReadViewFileAt(folder.filePath("none.json"));
        QFAIL("a missing file was read");
    } catch (const TexelError &error) {
        QVERIFY2(QString(error.what()).startsWith("Cannot open file "), error.what());
    }
}

QTEST_APPLESS_MAIN(TestViewFile)
#include "tst_view_file.moc"
