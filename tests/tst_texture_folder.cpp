#include "DefaultTexture.h"
#include "TextureFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void Write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

const QByteArray Bundled = "BM bundled";
const QByteArray Earlier = "BM fetched by an earlier start";
} // namespace

// Where a start fetches the default texture to and which texture is there
// before the fetch: a program folder with a texture (a build), one without (an
// installation of one's own), a folder the user cannot write (an installed
// program: the user's data folder), and no bundled texture to fall back on.
class TextureFolderTest : public QObject {
    Q_OBJECT

private slots:
    void chosenFolderAndItsTexture_data();
    void chosenFolderAndItsTexture();
};

void TextureFolderTest::chosenFolderAndItsTexture_data()
{
    QTest::addColumn<bool>("writable");
    QTest::addColumn<bool>("hasBundled");
    QTest::addColumn<QByteArray>("earlierInProgramDir");
    QTest::addColumn<QByteArray>("earlierInDataDir");
    QTest::addColumn<bool>("expectDataDir");
    QTest::addColumn<QByteArray>("expectTexture");

    QTest::newRow("build folder: its own texture stays") << true << false << Earlier << QByteArray() << false
                                                         << Earlier;
    QTest::newRow("own installation: the program folder is seeded")
        << true << true << QByteArray() << QByteArray() << false << Bundled;
    QTest::newRow("own installation: an earlier fetch is not overwritten")
        << true << true << Earlier << QByteArray() << false << Earlier;
    QTest::newRow("installed: the data folder is created and seeded")
        << false << true << QByteArray() << QByteArray() << true << Bundled;
    QTest::newRow("installed: seeded once, an earlier fetch stays")
        << false << true << QByteArray() << Earlier << true << Earlier;
    QTest::newRow("installed: a texture beside the program is not used")
        << false << true << Earlier << QByteArray() << true << Bundled;
    QTest::newRow("nothing bundled: no texture until a fetch")
        << false << false << QByteArray() << QByteArray() << true << QByteArray();
}

void TextureFolderTest::chosenFolderAndItsTexture()
{
    QFETCH(bool, writable);
    QFETCH(bool, hasBundled);
    QFETCH(QByteArray, earlierInProgramDir);
    QFETCH(QByteArray, earlierInDataDir);
    QFETCH(bool, expectDataDir);
    QFETCH(QByteArray, expectTexture);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString programDir = root.filePath("usr/bin") + "/";
    const QString bundled = root.filePath("usr/share/texelvue/") + DefaultTextureFileName;
    // Two levels that do not exist yet, as on a first start.
    const QString dataDir = root.filePath("home/.local/share/texelvue");
    QVERIFY(QDir().mkpath(programDir));
    QVERIFY(QDir().mkpath(root.filePath("usr/share/texelvue")));
    if (hasBundled)
        Write(bundled, Bundled);
    if (!earlierInProgramDir.isEmpty())
        Write(programDir + DefaultTextureFileName, earlierInProgramDir);
    if (!earlierInDataDir.isEmpty()) {
        QVERIFY(QDir().mkpath(dataDir));
        Write(dataDir + "/" + DefaultTextureFileName, earlierInDataDir);
    }

    const QString folder = ChooseTextureFolder(programDir, writable, bundled, dataDir);

    QCOMPARE(folder, expectDataDir ? dataDir + "/" : programDir);
    QVERIFY(QDir(folder).exists());
    QCOMPARE(QFile::exists(folder + DefaultTextureFileName), !expectTexture.isEmpty());
    QCOMPARE(ReadAll(folder + DefaultTextureFileName), expectTexture);
    // The folder not chosen is left as it was.
    QCOMPARE(ReadAll(programDir + DefaultTextureFileName), expectDataDir ? earlierInProgramDir : expectTexture);
    if (hasBundled)
        QCOMPARE(ReadAll(bundled), Bundled);
}

QTEST_GUILESS_MAIN(TextureFolderTest)
#include "tst_texture_folder.moc"
