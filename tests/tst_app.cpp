#include "Application.h"
#include "ControlPanel.h"
#include "ErrorBox.h"
#include "Graph3d.h"
#include "ImageView.h"
#include "TextureLoader.h"
#include "UnitOfTexture.h"
#include "WhenShown.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QBuffer>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <functional>
#include <limits>
#include <memory>
#include <new>

namespace {
// What an error box showed before the test closed it with its OK button.
struct ErrorSeen {
    bool shown = false;
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
};

std::unique_ptr<WhenShown<QMessageBox>> CloseErrorBox(ErrorSeen &seen)
{
    return std::make_unique<WhenShown<QMessageBox>>(ErrorBoxName, [&seen](QMessageBox *box) {
        seen.shown = true;
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        seen.buttons = box->buttons().size();
        box->button(QMessageBox::Ok)->click();
    });
}

// Clicks Texture Load and picks `path` in the dialog (an empty path cancels).
// Returns what the dialog offered: its folder when it opened.
QString LoadThroughDialog(const QString &path)
{
    QString openedIn;
    WhenShown<QFileDialog> driver("OpenDialog1", [&](QFileDialog *dialog) {
        openedIn = dialog->directory().absolutePath();
        if (path.isEmpty()) {
            dialog->reject();
            return;
        }
        // Typed into the name field, as a user may (also a name that does not
        // exist). The dialog is the panel's own, kept from the last load: a
        // file left selected there would win over the typed name unless the
        // field had the focus by then, which a busy machine may not give it.
        for (QAbstractItemView *view : dialog->findChildren<QAbstractItemView *>())
            view->clearSelection();
        dialog->findChild<QLineEdit *>("fileNameEdit")->setText(path);
        QMetaObject::invokeMethod(dialog, "accept");
    });
    QTest::mouseClick(Control_Panel->LoadingButton, Qt::LeftButton);
    // The load runs on a thread of its own: its end gives Texture Load back
    // and takes the busy cursor away.
    if (!QTest::qWaitFor([] { return Control_Panel->LoadingButton->isEnabled() && !QGuiApplication::overrideCursor(); }))
        return QString("<load never ended>");
    // Back to the panel, as the user would click on it.
    Control_Panel->activateWindow();
    if (!QTest::qWaitForWindowActive(Control_Panel))
        return QString("<panel not active again>");
    return driver.Fired() ? openedIn : QString("<dialog never shown>");
}

QString WriteFile(const QTemporaryDir &folder, const QString &name, const QByteArray &bytes)
{
    const QString path = folder.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

// A 2 x 2 picture whose four colours show any mix-up of rows, columns or channels.
QImage FourColours()
{
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.setPixel(0, 0, qRgb(200, 10, 20));
    picture.setPixel(1, 0, qRgb(10, 200, 30));
    picture.setPixel(0, 1, qRgb(20, 30, 200));
    picture.setPixel(1, 1, qRgb(250, 240, 5));
    return picture;
}

QRgb TexelAt(const Bitmap &texture, int column, int row)
{
    const std::uint8_t *p = texture.ScanLine(row) + 3 * column;
    return qRgb(p[2], p[1], p[0]);
}

bool ViewImageAllWhite()
{
    for (int row = 0; row < Draw3D->Image.Height(); ++row)
        for (int column = 0; column < Draw3D->Image.Width(); ++column)
            if (TexelAt(Draw3D->Image, column, row) != qRgb(255, 255, 255))
                return false;
    return true;
}

// Moves the focus from `from` to `to` the way a user does, with a click.
void LeaveField(QWidget *from, QWidget *to)
{
    from->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(from->hasFocus());
    QTest::mouseClick(to, Qt::LeftButton);
    QTRY_VERIFY(!from->hasFocus());
}
} // namespace

class AppTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startUpState();
    void programDir_data();
    void programDir();
    void setY2OnLeavingAWindowField_data();
    void setY2OnLeavingAWindowField();
    void setY2RunsBeforeTheStartClick();
    void startStoresTheFieldsAndRenders();
    void errorBox_data();
    void errorBox();
    void failedAllocationIsOutOfMemory_data();
    void failedAllocationIsOutOfMemory();
    void textureLoads_data();
    void textureLoads();
    void failedLoadKeepsWhatWasThere_data();
    void failedLoadKeepsWhatWasThere();
    void emptyBitmapLoadsAsAnEmptyPicture();
    void loadingKeepsTheWindowsResponsive();
    void largeTextureScrollsInItsWindow();
    void viewWindowKeepsItsImageAtTheTopLeft();
    void minimisingTheViewWindowTakesTheOthers();
    void closingAndExit_data();
    void closingAndExit();
    void bundledTextureIsATeachingPattern();

private:
    std::unique_ptr<TexelvueApplication> app_;
    QString bundledTexture_;
};

void AppTest::initTestCase()
{
    // Start-up fetches from a port that nobody listens on: refused at once.
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    qputenv("TEXELVUE_TEXTURE_URL", QString("http://127.0.0.1:%1/Sm_Defence.bmp").arg(closed.serverPort()).toUtf8());
    closed.close();
    bundledTexture_ = QCoreApplication::applicationDirPath() + "/Sm_Defence.bmp";
    QVERIFY2(QFile::exists(bundledTexture_), "the build writes the bundled texture beside the programs");
}

void AppTest::init()
{
    app_ = std::make_unique<TexelvueApplication>();
    Control_Panel->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Control_Panel));
}

void AppTest::cleanup()
{
    app_.reset();
    QVERIFY(!Control_Panel && !Draw3D && !FormOfTexture);
}

void AppTest::startUpState()
{
    QVERIFY(Draw3D->isVisible());
    QCOMPARE(Draw3D->windowTitle(), QString("Texelvue"));
    QCOMPARE(Draw3D->size(), QSize(600, 600));
    QCOMPARE(Draw3D->frameGeometry().topLeft(), QPoint(370, 45));
    QCOMPARE(Draw3D->Image.Width(), 600);
    QCOMPARE(Draw3D->Image.Height(), 600);
    QVERIFY(ViewImageAllWhite());
    QCOMPARE(Draw3D->ImageView->geometry(), QRect(0, 0, 600, 600));
    QVERIFY(!Draw3D->MemoryImage->isVisible());
    // The view state holds the panel's start values from the outset.
    QCOMPARE(Draw3D->X1, -0.1);
    QCOMPARE(Draw3D->X2, 0.1);
    QCOMPARE(Draw3D->Y1, -0.1);
    QCOMPARE(Draw3D->Y2, 0.1);
    QCOMPARE(Draw3D->AlfaView, 30.0);
    QCOMPARE(Draw3D->BetaView, 25.0);
    QCOMPARE(Draw3D->CenterDist, 50.0);
    QCOMPARE(QApplication::activeWindow(), Control_Panel); // the panel comes up last, in front

    QVERIFY(Control_Panel->isVisible());
    QCOMPARE(Control_Panel->windowTitle(), QString("Control Panel"));
    QCOMPARE(Control_Panel->frameGeometry(), QRect(67, 104, 301, 198));
    const QList<std::pair<QLineEdit *, QString>> texts = {
        {Control_Panel->EditAlfaView, "30"}, {Control_Panel->EditBetaView, "25"}, {Control_Panel->EditD, "50"},
        {Control_Panel->EditX1, "-0.1"},     {Control_Panel->EditX2, "0.1"},      {Control_Panel->EditY1, "-0.1"},
        {Control_Panel->EditY2, "0.1"}};
    for (const auto &[edit, text] : texts)
        QCOMPARE(edit->text(), text);
    QVERIFY(!Control_Panel->EditY2->isEnabled());
    QVERIFY(!Control_Panel->Start_Button->isEnabled());
    QVERIFY(Control_Panel->LoadingButton->isEnabled());
    QCOMPARE(Control_Panel->Start_Button->text(), QString("Start"));
    QCOMPARE(Control_Panel->LoadingButton->text(), QString("Texture Load"));
    QCOMPARE(Control_Panel->Exit_Button->text(), QString("Exit"));
    QCOMPARE(Control_Panel->Start_Button->geometry(), QRect(156, 118, 120, 20));
    QCOMPARE(Control_Panel->EditX1->geometry(), QRect(189, 32, 39, 21));
    QCOMPARE(Control_Panel->StaticText6->text(), QString("Vertical Angle"));

    // The Tab key's round, Start being disabled: EditX1 first.
    QCOMPARE(QApplication::focusWidget(), Control_Panel->EditX1);
    const QList<QWidget *> round = {Control_Panel->EditX2,       Control_Panel->EditY1, Control_Panel->Exit_Button,
                                    Control_Panel->EditBetaView, Control_Panel->EditD,  Control_Panel->LoadingButton,
                                    Control_Panel->EditAlfaView, Control_Panel->EditX1};
    for (QWidget *next : round) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }

    QVERIFY(!FormOfTexture->isVisible());
    QCOMPARE(FormOfTexture->windowTitle(), QString("Texture"));
    QVERIFY(FormOfTexture->Texture.IsEmpty());

    QCOMPARE(ProgramDir, QCoreApplication::applicationDirPath() + "/");
    // A program that may write to its folder (as here, in the build) fetches into it and opens the dialog there.
    QCOMPARE(Control_Panel->OpenDialog1->directory().absolutePath() + "/", ProgramDir);
    QCOMPARE(Control_Panel->OpenDialog1->nameFilters(), QStringList({SupportedFilesFilter(), "All files (*)"}));
}

void AppTest::programDir_data()
{
    QTest::addColumn<QString>("programPath");
    QTest::addColumn<QString>("folder");
    QTest::newRow("in a folder") << "/usr/local/bin/texelvue" << "/usr/local/bin/";
    QTest::newRow("in the root: one separator, not two") << "/texelvue" << "/";
    QTest::newRow("folder with blanks and points") << "/home/ann/my dir.d/texelvue" << "/home/ann/my dir.d/";
    QTest::newRow("doubled separator kept, none added") << "/opt//texelvue" << "/opt//";
}

void AppTest::programDir()
{
    QFETCH(QString, programPath);
    QFETCH(QString, folder);
    QCOMPARE(ProgramDirOf(programPath), folder);
}

void AppTest::setY2OnLeavingAWindowField_data()
{
    QTest::addColumn<QString>("x1");
    QTest::addColumn<QString>("x2");
    QTest::addColumn<QString>("y1");
    QTest::addColumn<QString>("left"); // the field that loses the focus
    QTest::addColumn<QString>("y2Text");
    QTest::addColumn<double>("y2");
    QTest::newRow("unchanged EditX1 still rewrites EditY2") << "-0.1" << "0.1" << "-0.1" << "EditX1" << "0.10" << 0.1;
    QTest::newRow("-0.2 0.2 0, leaving EditX1") << "-0.2" << "0.2" << "0" << "EditX1" << "0.40" << 0.4;
    QTest::newRow("-0.2 0.2 0, leaving EditX2") << "-0.2" << "0.2" << "0" << "EditX2" << "0.40" << 0.4;
    QTest::newRow("-0.2 0.2 0, leaving EditY1") << "-0.2" << "0.2" << "0" << "EditY1" << "0.40" << 0.4;
    QTest::newRow("two decimals shown, exact value stored") << "-0.123" << "0.2" << "-0.1" << "EditY1" << "0.22"
                                                            << 0.223;
}

void AppTest::setY2OnLeavingAWindowField()
{
    QFETCH(QString, x1);
    QFETCH(QString, x2);
    QFETCH(QString, y1);
    QFETCH(QString, left);
    QFETCH(QString, y2Text);
    QFETCH(double, y2);
    Control_Panel->EditX1->setText(x1);
    Control_Panel->EditX2->setText(x2);
    Control_Panel->EditY1->setText(y1);
    Control_Panel->EditD->setText("7");
    LeaveField(Control_Panel->findChild<QLineEdit *>(left), Control_Panel->EditD);
    QCOMPARE(Control_Panel->EditY2->text(), y2Text);
    QCOMPARE(Draw3D->X1, x1.toDouble());
    QCOMPARE(Draw3D->Y1, y1.toDouble());
    QCOMPARE(Draw3D->Y2, y2);
    QCOMPARE(Draw3D->CenterDist, 50.0); // SetY2 stores the window only
}

void AppTest::setY2RunsBeforeTheStartClick()
{
    LoadThroughDialog(bundledTexture_);
    QVERIFY(Control_Panel->Start_Button->isEnabled());
    Control_Panel->EditY1->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(Control_Panel->EditY1->hasFocus());
    Control_Panel->EditY1->clear();
    QTest::keyClicks(Control_Panel->EditY1, "0");
    Control_Panel->EditX1->setText("-0.2");
    Control_Panel->EditX2->setText("0.2");
    QTest::mouseClick(Control_Panel->Start_Button, Qt::LeftButton);
    // Start read the EditY2 that leaving EditY1 had just rewritten.
    QCOMPARE(Control_Panel->EditY2->text(), QString("0.40"));
    QCOMPARE(Draw3D->Y2, 0.4);
    QCOMPARE(Draw3D->Y1, 0.0);
}

void AppTest::startStoresTheFieldsAndRenders()
{
    LoadThroughDialog(bundledTexture_);
    Control_Panel->EditX1->setText("-0.123");
    Control_Panel->EditX2->setText("0.2");
    LeaveField(Control_Panel->EditX1, Control_Panel->EditD); // rewrites EditY2 as '0.22'
    Control_Panel->EditD->setText("2,5");
    Control_Panel->EditAlfaView->setText("400");
    Control_Panel->EditBetaView->setText("120");
    QTest::mouseClick(Control_Panel->Start_Button, Qt::LeftButton);
    QCOMPARE(Control_Panel->EditY2->text(), QString("0.22"));
    QCOMPARE(Draw3D->X1, -0.123);
    QCOMPARE(Draw3D->X2, 0.2);
    QCOMPARE(Draw3D->Y1, -0.1);
    QCOMPARE(Draw3D->Y2, 0.22); // the text, not the 0.223 that leaving the field stored
    QCOMPARE(Draw3D->CenterDist, 2.0);
    QCOMPARE(Draw3D->AlfaView, 400.0);
    QCOMPARE(Draw3D->BetaView, 120.0);

    // The default view with the bundled texture: the square fills the lower part.
    Control_Panel->EditX1->setText("-0.1");
    Control_Panel->EditX2->setText("0.1");
    Control_Panel->EditY2->setText("0.1");
    Control_Panel->EditD->setText("50");
    Control_Panel->EditAlfaView->setText("30");
    Control_Panel->EditBetaView->setText("25");
    QTest::mouseClick(Control_Panel->Start_Button, Qt::LeftButton);
    QVERIFY(!ViewImageAllWhite());
    QCOMPARE(TexelAt(Draw3D->Image, 300, 0), qRgb(255, 255, 255)); // above the square
    // The window draws the image's own bytes, channels in order.
    const QImage shown = Draw3D->ImageView->grab().toImage();
    for (const QPoint pixel : {QPoint(0, 599), QPoint(300, 450), QPoint(599, 300), QPoint(300, 0)})
        QCOMPARE(shown.pixel(pixel), TexelAt(Draw3D->Image, pixel.x(), pixel.y()));
}

void AppTest::errorBox_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("zero-width window") << "EditX2" << "-0.1" << "Floating point division by zero.";
    QTest::newRow("distance beyond a double") << "EditD" << "1e400" << "Floating point overflow.";
}

void AppTest::errorBox()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, message);
    LoadThroughDialog(bundledTexture_);
    Control_Panel->findChild<QLineEdit *>(field)->setText(text);
    ErrorSeen seen;
    const auto closer = CloseErrorBox(seen);
    QTest::mouseClick(Control_Panel->Start_Button, Qt::LeftButton);
    QVERIFY(seen.shown);
    QCOMPARE(seen.text, message);
    // The program file's name without extension, letters after the first in lower case.
    QCOMPARE(seen.title, QString("Tst_app"));
    QCOMPARE(seen.icon, QMessageBox::Critical);
    QCOMPARE(seen.buttons, 1);
    // What was stored before the failure stays, and the program goes on.
    QCOMPARE(Draw3D->X1, -0.1);
    QCOMPARE(Draw3D->BetaView, 25.0);
    QVERIFY(ViewImageAllWhite());
    QVERIFY(Draw3D->isVisible() && Control_Panel->isVisible());
}

// A failed allocation anywhere is "Out of memory" in the error box, never the
// library's own words, and the program goes on with what it had.
void AppTest::failedAllocationIsOutOfMemory_data()
{
    QTest::addColumn<QString>("where");
    QTest::newRow("the render pass") << "render";
    QTest::newRow("the texture load, on its own thread") << "load";
}

void AppTest::failedAllocationIsOutOfMemory()
{
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("AddressSanitizer ends the process on a request larger than memory instead of throwing std::bad_alloc");
#endif
    QFETCH(QString, where);
    LoadThroughDialog(bundledTexture_);
    const Bitmap texture = FormOfTexture->Texture;
    // More than any address space holds: the allocator itself refuses.
    const auto allocate = [] {
        volatile std::size_t bytes = std::numeric_limits<std::size_t>::max() / 4;
        ::operator delete(::operator new(bytes));
    };
    ErrorSeen seen;
    const auto closer = CloseErrorBox(seen);
    if (where == "render") {
        Draw3D->PassInstead = [&allocate](const Bitmap *) { allocate(); };
        QTest::mouseClick(Control_Panel->Start_Button, Qt::LeftButton);
        Draw3D->PassInstead = nullptr;
        QVERIFY(!Draw3D->PassComplete);
    } else {
        Control_Panel->TextureReader = [&allocate](const QString &) -> Bitmap {
            allocate();
            return {};
        };
        QVERIFY(!LoadThroughDialog(bundledTexture_).startsWith('<'));
    }
    QTRY_VERIFY(seen.shown);
    QCOMPARE(seen.text, QString("Out of memory."));
    QVERIFY(FormOfTexture->Texture == texture);
    QVERIFY(Control_Panel->Start_Button->isEnabled() && Control_Panel->LoadingButton->isEnabled());
    QVERIFY(Draw3D->isVisible() && Control_Panel->isVisible());
}

void AppTest::textureLoads_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("imageFormat");
    QTest::newRow("PNG") << "four.png" << "png" << int(QImage::Format_RGB32);
    QTest::newRow("PNG with alpha") << "four.png" << "png" << int(QImage::Format_ARGB32);
    QTest::newRow("palette bitmap") << "four.bmp" << "bmp" << int(QImage::Format_Indexed8);
    QTest::newRow("24-bit bitmap, capital extension") << "FOUR.BMP" << "bmp" << int(QImage::Format_RGB888);
}

void AppTest::textureLoads()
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

void AppTest::failedLoadKeepsWhatWasThere_data()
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

void AppTest::failedLoadKeepsWhatWasThere()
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

void AppTest::emptyBitmapLoadsAsAnEmptyPicture()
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
void AppTest::loadingKeepsTheWindowsResponsive()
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

void AppTest::largeTextureScrollsInItsWindow()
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

void AppTest::viewWindowKeepsItsImageAtTheTopLeft()
{
    Draw3D->resize(800, 700);
    QTRY_COMPARE(Draw3D->size(), QSize(800, 700));
    QCOMPARE(Draw3D->ImageView->mapTo(Draw3D, QPoint(0, 0)), QPoint(0, 0));
    QCOMPARE(Draw3D->ImageView->size(), QSize(600, 600));
    const QImage shown = Draw3D->grab().toImage();
    QCOMPARE(shown.pixel(750, 650), qRgb(255, 255, 255)); // white around the image
    QVERIFY(!Draw3D->Scroller->horizontalScrollBar()->isVisible());

    Draw3D->resize(300, 250);
    QTRY_VERIFY(Draw3D->Scroller->horizontalScrollBar()->isVisible());
    QVERIFY(Draw3D->Scroller->verticalScrollBar()->isVisible());
    QCOMPARE(Draw3D->ImageView->size(), QSize(600, 600));
}

void AppTest::minimisingTheViewWindowTakesTheOthers()
{
    LoadThroughDialog(bundledTexture_);
    QVERIFY(FormOfTexture->isVisible());
    Draw3D->showMinimized();
    QVERIFY(Control_Panel->isMinimized());
    QVERIFY(FormOfTexture->isMinimized());
    Draw3D->showNormal();
    QVERIFY(!Control_Panel->isMinimized());
    QVERIFY(!FormOfTexture->isMinimized());
    QVERIFY(Control_Panel->isVisible() && FormOfTexture->isVisible());
}

void AppTest::closingAndExit_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("closing the view window") << "close view";
    QTest::newRow("closing the view window after the panel and texture windows") << "close all";
    QTest::newRow("Exit button") << "exit";
}

void AppTest::closingAndExit()
{
    QFETCH(QString, how);
    LoadThroughDialog(bundledTexture_);
    QTimer::singleShot(0, [how] {
        if (how == "exit") {
            QTest::mouseClick(Control_Panel->Exit_Button, Qt::LeftButton);
            return;
        }
        if (how == "close all") {
            Control_Panel->close();
            FormOfTexture->close();
            // Only hidden: the program goes on with the view window alone.
            if (Control_Panel->isVisible() || FormOfTexture->isVisible() || !Draw3D->isVisible())
                QCoreApplication::exit(98);
            QCoreApplication::processEvents();
        }
        Draw3D->close();
    });
    QTimer::singleShot(60000, [] { QCoreApplication::exit(99); }); // the loop never ended
    QCOMPARE(QCoreApplication::exec(), 0);
    QVERIFY(!Draw3D->isVisible());
}

void AppTest::bundledTextureIsATeachingPattern()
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

QTEST_MAIN(AppTest)
#include "tst_app.moc"
