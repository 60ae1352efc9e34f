// The control panel as a user meets it: in front of the texture window after
// a load, driven from the keyboard, usable after an error box, scrolling when
// small, offering every kind of picture that the loader reads.
#include "Application.h"
#include "ControlPanel.h"
#include "ErrorBox.h"
#include "Graph3d.h"
#include "GuiTestMain.h"
#include "WhenShown.h"
#include "Errors.h"
#include "Numbers.h"
#include "TextureLoader.h"
#include "UnitOfTexture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QImageReader>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <memory>

namespace {
// Picks `path` in the file dialog that Texture Load opens.
std::unique_ptr<WhenShown<QFileDialog>> ChooseInDialog(const QString &path)
{
    return std::make_unique<WhenShown<QFileDialog>>("OpenDialog1", [path](QFileDialog *dialog) {
        // Nothing left selected from the last load: it would win over the
        // typed name while the field has no focus yet.
        for (QAbstractItemView *view : dialog->findChildren<QAbstractItemView *>())
            view->clearSelection();
        dialog->findChild<QLineEdit *>("fileNameEdit")->setText(path);
        QMetaObject::invokeMethod(dialog, "accept");
    });
}

bool AllWhite(const Bitmap &image)
{
    for (int row = 0; row < image.Height(); ++row)
        for (int byte = 0; byte < 3 * image.Width(); ++byte)
            if (image.ScanLine(row)[byte] != 255)
                return false;
    return true;
}

// The core's render of the panel's default view with the loaded texture.
Bitmap DefaultView(double alfa = 30, double beta = 25, double distance = 50)
{
    ViewState view;
    view.SetImageSize(600, 600);
    view.AlfaView = alfa;
    view.BetaView = beta;
    view.CenterDist = distance;
    view.X1 = view.Y1 = -0.1;
    view.X2 = view.Y2 = 0.1;
    view.RenderPlane(&FormOfTexture->Texture);
    return view.Image;
}
} // namespace

class TestControlPanel : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void panelStaysInFrontAfterALoad();
    void enterInAFieldStarts_data();
    void enterInAFieldStarts();
    void enterDoesNothingBeforeATexture();
    void keysPressTheFocusedButton_data();
    void keysPressTheFocusedButton();
    void clickAfterAFieldsErrorBoxIsNotLost_data();
    void clickAfterAFieldsErrorBoxIsNotLost();
    void scrollsWhenSmallerThanItsControls();
    void dialogOffersEveryKindTheLoaderReads();

private:
    void LoadBundledTexture();

    std::unique_ptr<TexelvueApplication> App;
    QString Bundled;
};

void TestControlPanel::initTestCase()
{
    Bundled = QCoreApplication::applicationDirPath() + "/Sm_Defence.bmp";
    QVERIFY(QFile::exists(Bundled));
}

void TestControlPanel::init()
{
    App = std::make_unique<TexelvueApplication>();
    Control_Panel->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Control_Panel));
}

void TestControlPanel::cleanup()
{
    App.reset();
}

void TestControlPanel::LoadBundledTexture()
{
    const auto chooser = ChooseInDialog(Bundled);
    QTest::mouseClick(Control_Panel->LoadingButton, Qt::LeftButton);
    QCOMPARE(chooser->Fired(), 1);
    QVERIFY(!FormOfTexture->Texture.IsEmpty());
}

// The texture window's place overlaps the panel's buttons: after a load the
// panel is the active window, in front, and neither window has moved.
void TestControlPanel::panelStaysInFrontAfterALoad()
{
    // Counts the panel's raises: one at once, one more once a window manager
    // has had time to frame the texture window.
    struct RaiseCounter : QObject {
        int raises = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            raises += event->type() == QEvent::ZOrderChange;
            return false;
        }
    } counter;
    Control_Panel->installEventFilter(&counter);
    const QRect panelBefore = Control_Panel->frameGeometry();
    LoadBundledTexture();
    QVERIFY(FormOfTexture->isVisible());
    QVERIFY(FormOfTexture->frameGeometry().intersects(Control_Panel->frameGeometry()));
    QTRY_COMPARE(QApplication::activeWindow(), Control_Panel);
    QTRY_VERIFY(counter.raises >= 2); // past the second raise
    Control_Panel->removeEventFilter(&counter);
    QCOMPARE(QApplication::activeWindow(), Control_Panel);
    QCOMPARE(Control_Panel->frameGeometry(), panelBefore);
    QCOMPARE(FormOfTexture->frameGeometry().topLeft(), QPoint(61, 240));
    // The buttons answer a click at once.
    QTest::mouseClick(Control_Panel->Start_Button, Qt::LeftButton);
    QVERIFY(Draw3D->PassComplete);
    QVERIFY(Draw3D->Image == DefaultView());
}

void TestControlPanel::enterInAFieldStarts_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("y2Text"); // EditY2 afterwards
    // (Loading the texture took the focus from EditX1: EditY2 shows '0.10'.)
    QTest::newRow("horizontal angle, Return") << "EditAlfaView" << "120" << int(Qt::Key_Return) << "0.10";
    QTest::newRow("vertical angle, keypad Enter") << "EditBetaView" << "-40" << int(Qt::Key_Enter) << "0.10";
    QTest::newRow("distance") << "EditD" << "35" << int(Qt::Key_Return) << "0.10";
    // A window field is left as a click on Start leaves it: EditY2 first.
    QTest::newRow("window x1: second y bound first") << "EditX1" << "-0.2" << int(Qt::Key_Return) << "0.20";
    QTest::newRow("window x2") << "EditX2" << "0.3" << int(Qt::Key_Enter) << "0.30";
    QTest::newRow("window y1") << "EditY1" << "0" << int(Qt::Key_Return) << "0.20";
}

void TestControlPanel::enterInAFieldStarts()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(int, key);
    QFETCH(QString, y2Text);
    LoadBundledTexture();
    auto *edit = Control_Panel->findChild<QLineEdit *>(field);
    edit->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(edit->hasFocus());
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key(key));

    QVERIFY(Draw3D->PassComplete);
    QCOMPARE(Control_Panel->EditY2->text(), y2Text);
    // Every field read, as Start reads them.
    QCOMPARE(Draw3D->X1, ParseNumber(Control_Panel->EditX1->text().toStdString()));
    QCOMPARE(Draw3D->X2, ParseNumber(Control_Panel->EditX2->text().toStdString()));
    QCOMPARE(Draw3D->Y1, ParseNumber(Control_Panel->EditY1->text().toStdString()));
    QCOMPARE(Draw3D->Y2, ParseNumber(y2Text.toStdString()));
    QCOMPARE(Draw3D->AlfaView, ParseNumber(Control_Panel->EditAlfaView->text().toStdString()));
    QCOMPARE(Draw3D->BetaView, ParseNumber(Control_Panel->EditBetaView->text().toStdString()));
    QCOMPARE(Draw3D->CenterDist, ParseNumber(Control_Panel->EditD->text().toStdString()));
    QVERIFY(!AllWhite(Draw3D->Image));
    QVERIFY(edit->hasFocus()); // the user types on
}

void TestControlPanel::enterDoesNothingBeforeATexture()
{
    Control_Panel->EditAlfaView->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(Control_Panel->EditAlfaView->hasFocus());
    Control_Panel->EditAlfaView->setText("77");
    Draw3D->FillImage(1, 2, 3);
    QTest::keyClick(Control_Panel->EditAlfaView, Qt::Key_Return);
    QCOMPARE(Draw3D->AlfaView, 30.0);
    QCOMPARE(Draw3D->Image.ScanLine(0)[0], std::uint8_t(3));
}

void TestControlPanel::keysPressTheFocusedButton_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    QTest::newRow("Start, Return") << "Start_Button" << int(Qt::Key_Return);
    QTest::newRow("Start, keypad Enter") << "Start_Button" << int(Qt::Key_Enter);
    QTest::newRow("Start, Space") << "Start_Button" << int(Qt::Key_Space);
    QTest::newRow("Texture Load, Return") << "LoadingButton" << int(Qt::Key_Return);
    QTest::newRow("Texture Load, Space") << "LoadingButton" << int(Qt::Key_Space);
}

void TestControlPanel::keysPressTheFocusedButton()
{
    QFETCH(QString, button);
    QFETCH(int, key);
    LoadBundledTexture();
    auto *pushButton = Control_Panel->findChild<QPushButton *>(button);
    pushButton->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(pushButton->hasFocus());
    Draw3D->FillImage(1, 2, 3);
    QSignalSpy clicked(pushButton, &QPushButton::clicked);
    const auto chooser = ChooseInDialog(Bundled);
    QTest::keyClick(pushButton, Qt::Key(key));
    QCOMPARE(clicked.size(), 1);
    if (button == "Start_Button") {
        QVERIFY(Draw3D->Image == DefaultView());
        QCOMPARE(chooser->Fired(), 0);
    } else {
        QCOMPARE(chooser->Fired(), 1);
    }
}

// '1e400' left in a window field: leaving the field raises the box. Once it
// is closed, the next click on a button does what the button says, wherever
// the window manager has put the focus back (into the field, often).
void TestControlPanel::clickAfterAFieldsErrorBoxIsNotLost_data()
{
    QTest::addColumn<bool>("byClick");      // the box raised by a click on a button, else by Tab
    QTest::addColumn<QString>("focusAfter"); // where the focus is when the box has gone
    QTest::newRow("click, focus back in the field") << true << "EditX1";
    QTest::newRow("click, focus on the button") << true << "LoadingButton";
    QTest::newRow("Tab, focus back in the field") << false << "EditX1";
    QTest::newRow("Tab, focus on the next field") << false << "EditX2";
}

void TestControlPanel::clickAfterAFieldsErrorBoxIsNotLost()
{
    QFETCH(bool, byClick);
    QFETCH(QString, focusAfter);
    LoadBundledTexture();
    Control_Panel->EditX1->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(Control_Panel->EditX1->hasFocus());
    Control_Panel->EditX1->setText("1e400");

    // Closes every box that comes up, noting its text.
    QStringList boxes;
    QTimer closer;
    connect(&closer, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || box->objectName() != ErrorBoxName)
            return;
        boxes << box->text();
        // The release of the click, while the box is up.
        if (byClick && boxes.size() == 1)
            QTest::mouseRelease(Control_Panel->LoadingButton, Qt::LeftButton);
        box->button(QMessageBox::Ok)->click();
    });
    closer.start(10);
    if (byClick)
        QTest::mousePress(Control_Panel->LoadingButton, Qt::LeftButton);
    else
        QTest::keyClick(Control_Panel->EditX1, Qt::Key_Tab);
    QTRY_COMPARE(boxes, QStringList{"Floating point overflow."});
    QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
    // The panel has the keyboard again, and no button is left down.
    QTRY_COMPARE(QApplication::activeWindow(), Control_Panel);
    QTRY_VERIFY(!Control_Panel->LoadingButton->isDown());

    // Where the window manager gives the focus back.
    Control_Panel->findChild<QWidget *>(focusAfter)->setFocus(Qt::ActiveWindowFocusReason);
    QTRY_VERIFY(Control_Panel->findChild<QWidget *>(focusAfter)->hasFocus());

    // The field keeps its text; Texture Load opens its dialog at the next click.
    const auto chooser = ChooseInDialog(Bundled);
    QTest::mouseClick(Control_Panel->LoadingButton, Qt::LeftButton);
    QCOMPARE(chooser->Fired(), 1);
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(Control_Panel->EditX1->text(), QString("1e400"));

    // A change of the window is stored again when its field is left.
    Control_Panel->EditX1->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(Control_Panel->EditX1->hasFocus());
    Control_Panel->EditX1->setText("-0.3");
    QTest::mouseClick(Control_Panel->Start_Button, Qt::LeftButton);
    QCOMPARE(Control_Panel->EditY2->text(), QString("0.30"));
    QVERIFY(Draw3D->PassComplete);
    QCOMPARE(Draw3D->X1, -0.3);
    QCOMPARE(boxes.size(), 1);
}

void TestControlPanel::scrollsWhenSmallerThanItsControls()
{
    QScrollArea *scroller = Control_Panel->Scroller;
    QVERIFY(scroller);
    QTRY_COMPARE(Control_Panel->frameGeometry().size(), QSize(301, 198));
    QVERIFY(!scroller->horizontalScrollBar()->isVisible());
    QVERIFY(!scroller->verticalScrollBar()->isVisible());
    // The controls where the layout puts them, from the client area's corner.
    QCOMPARE(Control_Panel->Exit_Button->mapTo(Control_Panel, QPoint(0, 0)), QPoint(156, 142));

    Control_Panel->resize(150, 90);
    QTRY_VERIFY(scroller->horizontalScrollBar()->isVisible());
    QVERIFY(scroller->verticalScrollBar()->isVisible());
    QCOMPARE(Control_Panel->Exit_Button->geometry(), QRect(156, 142, 120, 20));
    // Scrolled to the far corner, the last button shows whole.
    scroller->horizontalScrollBar()->setValue(scroller->horizontalScrollBar()->maximum());
    scroller->verticalScrollBar()->setValue(scroller->verticalScrollBar()->maximum());
    const QRect shown = Control_Panel->Exit_Button->visibleRegion().boundingRect();
    QCOMPARE(shown, QRect(0, 0, 120, 20));
    // Tabbing to a field out of sight scrolls it into view.
    scroller->horizontalScrollBar()->setValue(0);
    scroller->verticalScrollBar()->setValue(0);
    Control_Panel->EditY1->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(Control_Panel->EditY1, Qt::Key_Tab); // to Exit, at the bottom right
    QTRY_VERIFY(Control_Panel->Exit_Button->hasFocus());
    QTRY_VERIFY(!Control_Panel->Exit_Button->visibleRegion().isEmpty());

    Control_Panel->resize(400, 300);
    QTRY_VERIFY(!scroller->horizontalScrollBar()->isVisible());
    QVERIFY(!scroller->verticalScrollBar()->isVisible());
}

// The first filter lists every kind of picture that the loader reads, in any
// case; the description names them.
void TestControlPanel::dialogOffersEveryKindTheLoaderReads()
{
    const QString filter = Control_Panel->OpenDialog1->nameFilters().first();
    QVERIFY(filter.startsWith("supported files *.png; *.bmp; "));
    // The patterns stand in the parentheses at the end.
    const qsizetype open = filter.lastIndexOf('(');
    QVERIFY(open > 0 && filter.endsWith(')'));
    const QStringList patterns = filter.mid(open + 1).chopped(1).split(' ');
    for (const QByteArray &format : QImageReader::supportedImageFormats()) {
        const QString name = "picture." + QString::fromLatin1(format);
        // Kinds that the loader refuses by their extension (drawings) are not offered.
        bool refusedByName = false;
        try {
            DecodeTexture(QByteArray("x"), name);
        } catch (const TexelError &error) {
            refusedByName = QString::fromUtf8(error.what()).startsWith("Unknown picture file extension");
        }
        if (refusedByName) {
            QVERIFY2(!QDir::match(patterns, name), qPrintable(name));
            continue;
        }
        QVERIFY2(filter.contains("*." + format + ";") || filter.contains("*." + format + " ("), format.constData());
        QVERIFY2(QDir::match(patterns, name), qPrintable(name));
        QVERIFY2(QDir::match(patterns, name.toUpper()), qPrintable(name.toUpper()));
    }
    for (const char *name : {"photo.jpg", "photo.JPEG", "anim.gif", "icon.ico", "scan.pgm"})
        QVERIFY2(QDir::match(patterns, name), name);
    QVERIFY(!QDir::match(patterns, "notes.txt"));

    // A JPEG chosen in the dialog loads.
    QTemporaryDir folder;
    const QString path = folder.filePath("photo.jpg");
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(qRgb(0, 128, 255));
    QVERIFY(picture.save(path, "JPEG"));
    Control_Panel->OpenDialog1->setDirectory(folder.path());
    const WhenShown<QFileDialog> chooser("OpenDialog1", [&](QFileDialog *dialog) {
        for (QAbstractItemView *view : dialog->findChildren<QAbstractItemView *>())
            view->clearSelection();
        dialog->findChild<QLineEdit *>("fileNameEdit")->setText(path);
        QMetaObject::invokeMethod(dialog, "accept");
    });
    QTest::mouseClick(Control_Panel->LoadingButton, Qt::LeftButton);
    QCOMPARE(FormOfTexture->Texture.Width(), 8);
    QCOMPARE(FormOfTexture->Texture.Height(), 6);
    QVERIFY(Control_Panel->Start_Button->isEnabled());
}

TEXELVUE_GUI_TEST_MAIN(TestControlPanel)

#include "tst_control_panel.moc"
