// The program's texture loads through its real windows: every format, a
// failed load that keeps what was there, the windows answering while a load
// runs, a large texture in its window, and the bundled texture.
#include "AppDriving.h"
#include "Application.h"

#include <memory>

class AppTextureTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void textureLoads_data();
    void textureLoads();
    void failedLoadKeepsWhatWasThere_data();
    void failedLoadKeepsWhatWasThere();
    void emptyBitmapLoadsAsAnEmptyPicture();
    void loadingKeepsTheWindowsResponsive();
    void largeTextureScrollsInItsWindow();
    void bundledTextureIsATeachingPattern();

private:
    std::unique_ptr<TexelvueApplication> app_;
    QString bundledTexture_;
};

void AppTextureTest::initTestCase()
{
    // Start-up fetches from a port that nobody listens on: refused at once.
    PointDefaultTextureAtClosedPort();
    bundledTexture_ = BundledTexturePath();
    QVERIFY2(QFile::exists(bundledTexture_), "the build writes the bundled texture beside the programs");
}

void AppTextureTest::init()
{
    app_ = StartWithThePanelActive();
    QVERIFY(app_);
}

void AppTextureTest::cleanup()
{
    app_.reset();
    QVERIFY(!Control_Panel && !Draw3D && !FormOfTexture);
}

void AppTextureTest::textureLoads_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("imageFormat");
    QTest::newRow("PNG") << "four.png" << "png" << int(QImage::Format_RGB32);
    QTest::newRow("PNG with alpha") << "four.png" << "png" << int(QImage::Format_ARGB32);
    QTest::newRow("palette bitmap") << "four.bmp" << "bmp" << int(QImage::Format_Indexed8);
    QTest::newRow("24-bit bitmap, capital extension") << "FOUR.BMP" << "bmp" << int(QImage::Format_RGB888);
}

void AppTextureTest::textureLoads()
{
    QFETCH(QString, fileName);
    QFETCH(QString, format);
    QFETCH(int, imageFormat);
    QTemporaryDir folder;
    const QString path = folder.filePath(fileName);
    const QImage picture = FourColours().convertToFormat(QImage::Format(imageFormat));
    QVERIFY(picture.save(path, format.toLatin1()));

    QCOMPARE(LoadThroughDialog(path), QCoreApplication::applicationDirPath());
    QVERIFY(FormOfTexture->isVisible());
    QVERIFY(Control_Panel->Start_Button->isEnabled());
    QCOMPARE(FormOfTexture->Texture.Width(), 2);
    QCOMPARE(FormOfTexture->Texture.Height(), 2);
    const QImage expected = FourColours();
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 2; ++column)
            QCOMPARE(TexelAt(FormOfTexture->Texture, column, row), expected.pixel(column, row));
    QCOMPARE(FormOfTexture->ImageView->size(), QSize(2, 2));
    const QImage shown = FormOfTexture->ImageView->grab().toImage();
    QCOMPARE(shown.pixel(1, 0), expected.pixel(1, 0));
}

void AppTextureTest::failedLoadKeepsWhatWasThere_data()
{
    QTest::addColumn<bool>("loadFirst"); // a good texture before the failing one
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("bytes"); // no file is written for an empty name
    QTest::addColumn<QString>("message"); // "%1": the file's full path; empty: no box

    QByteArray good;
    {
        QBuffer buffer(&good);
        buffer.open(QIODevice::WriteOnly);
        FourColours().convertToFormat(QImage::Format_RGB888).save(&buffer, "BMP");
    }
    const QByteArray header = good.left(30); // ends inside the info header
    QByteArray twoPlanes = good;
    twoPlanes[26] = 2; // colour planes
    for (bool loadFirst : {false, true}) {
        const char *before = loadFirst ? "after a good load: " : "first load: ";
        QTest::addRow("%sPNG bytes named .wmf", before)
            << loadFirst << "picture.wmf" << QByteArray("\x89PNG") << "Unknown picture file extension (.wmf)";
        QTest::addRow("%sno extension", before)
            << loadFirst << "picture" << QByteArray("BM") << "Unknown picture file extension (.)";
        QTest::addRow("%smissing file", before) << loadFirst << "" << QByteArray() << "Cannot open file %1.";
        QTest::addRow("%sno BM signature", before)
            << loadFirst << "bad.bmp" << QByteArray("XY").append(QByteArray(60, '\0')) << "Bitmap image is not valid.";
        QTest::addRow("%stwo colour planes", before)
            << loadFirst << "planes.bmp" << twoPlanes << "Bitmap image is not valid.";
        QTest::addRow("%sheader cut short", before) << loadFirst << "short.bmp" << header << "Stream read error.";
        QTest::addRow("%sGIF declaring 16383 x 16383 texels", before)
            << loadFirst << "bomb.gif" << QByteArray::fromHex("474946383961ff3fff3f0000002c0000000001000100000202440100")
            << QString::fromUtf8("Picture too large (16383 \u00d7 16383 texels; at most 16777216)");
        QTest::addRow("%sbroken PNG", before)
            << loadFirst << "broken.png" << QByteArray("\x89PNG\r\n\x1a\n cut") << "PNG image is not valid.";
        QTest::addRow("%scancelled dialog", before) << loadFirst << "<cancel>" << QByteArray() << "";
    }
}

void AppTextureTest::failedLoadKeepsWhatWasThere()
{
    QFETCH(bool, loadFirst);
    QFETCH(QString, fileName);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    QTemporaryDir folder;
    if (loadFirst) {
        const QString good = folder.filePath("good.png");
        QVERIFY(FourColours().save(good, "png"));
        LoadThroughDialog(good);
        FormOfTexture->hide(); // closed by the user meanwhile: a failure does not show it again
    }
    const Bitmap before = FormOfTexture->Texture;
    const bool startBefore = Control_Panel->Start_Button->isEnabled();
    QCOMPARE(startBefore, loadFirst);

    QString path;
    if (fileName == "<cancel>")
        path = "";
    else if (fileName.isEmpty())
        path = folder.filePath("no such file.bmp");
    else
        path = WriteFile(folder, fileName, bytes);

    ErrorSeen seen;
    const auto closer = CloseErrorBox(seen);
    const QString dialog = LoadThroughDialog(path);
    QVERIFY2(!dialog.startsWith('<'), qPrintable(dialog));
    QTRY_COMPARE(seen.shown, !message.isEmpty());
    if (seen.shown)
        QCOMPARE(seen.text, QString(message).replace("%1", path));
    QVERIFY(FormOfTexture->Texture == before);
    QCOMPARE(Control_Panel->Start_Button->isEnabled(), startBefore);
    QVERIFY(!FormOfTexture->isVisible());
}

void AppTextureTest::emptyBitmapLoadsAsAnEmptyPicture()
{
    QTemporaryDir folder;
    ErrorSeen seen;
    const auto closer = CloseErrorBox(seen);
    LoadThroughDialog(WriteFile(folder, "empty.bmp", QByteArray()));
    QVERIFY(!seen.shown);
    QVERIFY(FormOfTexture->isVisible());
    QVERIFY(Control_Panel->Start_Button->isEnabled());
    QVERIFY(FormOfTexture->Texture.IsEmpty());
}

// The file decodes on a thread of its own while the user-interface thread
// goes on with its events, under the busy cursor, with Texture Load disabled;
// the texture arrives once the load ends, and a failure changes nothing.
void AppTextureTest::loadingKeepsTheWindowsResponsive()
{
    QTemporaryDir folder;
    const QString path = folder.filePath("good.png");
    QVERIFY(FourColours().save(path, "png"));

    QThread *const guiThread = QThread::currentThread();
    QAtomicInt started = 0, released = 0;
    QAtomicPointer<QThread> loadedOn = nullptr;
    Control_Panel->TextureReader = [&](const QString &file) {
        loadedOn.storeRelease(QThread::currentThread());
        started.storeRelease(1);
        // The load holds until the user-interface thread has looked; on that
        // thread itself it would wait for ever, and goes on at once.
        while (QThread::currentThread() != guiThread && !released.loadAcquire())
            QThread::yieldCurrentThread();
        return LoadTexture(file);
    };
    // Runs on the user-interface thread once the load has started and while
    // it waits: only an event loop that goes on turning gets here.
    bool busyCursor = false, loadButtonDisabled = false, textureStillOld = false;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (!started.loadAcquire())
            return;
        look.stop();
        busyCursor = QGuiApplication::overrideCursor() && QGuiApplication::overrideCursor()->shape() == Qt::BusyCursor;
        loadButtonDisabled = !Control_Panel->LoadingButton->isEnabled();
        textureStillOld = FormOfTexture->Texture.IsEmpty() && !FormOfTexture->isVisible();
        released.storeRelease(1);
    });
    look.start(10);
    LoadThroughDialog(path);
    QVERIFY(loadedOn.loadAcquire() != nullptr && loadedOn.loadAcquire() != guiThread);
    QVERIFY(busyCursor);
    QVERIFY(loadButtonDisabled);
    QVERIFY(textureStillOld);
    QCOMPARE(FormOfTexture->Texture.Width(), 2);
    QVERIFY(FormOfTexture->isVisible());
    QVERIFY(Control_Panel->LoadingButton->isEnabled());
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);

    // A failure on the loading thread reaches the error box; a failed
    // allocation is "Out of memory".
    const Bitmap before = FormOfTexture->Texture;
    Control_Panel->TextureReader = [](const QString &) -> Bitmap { throw std::bad_alloc(); };
    ErrorSeen seen;
    const auto closer = CloseErrorBox(seen);
    LoadThroughDialog(path);
    QCOMPARE(seen.text, QString("Out of memory."));
    QVERIFY(FormOfTexture->Texture == before);
    QVERIFY(Control_Panel->LoadingButton->isEnabled());
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

void AppTextureTest::largeTextureScrollsInItsWindow()
{
    QTemporaryDir folder;
    const QString path = folder.filePath("large.png");
    QImage large(1000, 800, QImage::Format_RGB32);
    large.fill(Qt::darkCyan);
    QVERIFY(large.save(path, "png"));
    const QSize windowSize = FormOfTexture->frameGeometry().size();
    LoadThroughDialog(path);
    QVERIFY(FormOfTexture->isVisible());
    QCOMPARE(FormOfTexture->frameGeometry().size(), windowSize);
    QCOMPARE(FormOfTexture->frameGeometry().size(), QSize(469, 331));
    QCOMPARE(FormOfTexture->ImageView->size(), QSize(1000, 800));
    QVERIFY(FormOfTexture->Scroller->horizontalScrollBar()->isVisible());
    QVERIFY(FormOfTexture->Scroller->verticalScrollBar()->isVisible());
}

void AppTextureTest::bundledTextureIsATeachingPattern()
{
    QFile file(bundledTexture_);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith("BM"));
    QCOMPARE(int(quint8(bytes[28]) | quint8(bytes[29]) << 8), 24); // bits a pixel
    const Bitmap texture = LoadTexture(bundledTexture_);
    QCOMPARE(texture.Width(), 256);
    QCOMPARE(texture.Height(), 256);
    // Quadrants in reading order: red, green / blue, yellow.
    QCOMPARE(TexelAt(texture, 10, 20), qRgb(220, 40, 40));
    QCOMPARE(TexelAt(texture, 246, 20), qRgb(40, 170, 60));
    QCOMPARE(TexelAt(texture, 10, 236), qRgb(40, 80, 220));
    QCOMPARE(TexelAt(texture, 246, 236), qRgb(240, 210, 40));
}

QTEST_MAIN(AppTextureTest)
#include "tst_app_textures.moc"
