#include "AppDriving.h"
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
    void viewWindowKeepsItsImageAtTheTopLeft();
    void minimisingTheViewWindowTakesTheOthers();
    void closingAndExit_data();
    void closingAndExit();

private:
    std::unique_ptr<TexelvueApplication> app_;
    QString bundledTexture_;
};

void AppTest::initTestCase()
{
    // Start-up fetches from a port that nobody listens on: refused at once.
    PointDefaultTextureAtClosedPort();
    bundledTexture_ = BundledTexturePath();
    QVERIFY2(QFile::exists(bundledTexture_), "the build writes the bundled texture beside the programs");
}

void AppTest::init()
{
    app_ = StartWithThePanelActive();
    QVERIFY(app_);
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

QTEST_MAIN(AppTest)
#include "tst_app.moc"
