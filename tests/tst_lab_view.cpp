// The view window's keys, wheel, Home, presets, undo and redo, saved views and
// saved pictures, on the real windows, driven with the events that the window
// system sends.
#include "Application.h"
#include "ControlPanel.h"
#include "ErrorBox.h"
#include "Errors.h"
#include "Graph3d.h"
#include "Graph3dMouse.h"
#include "GuiTestMain.h"
#include "HorizonAid.h"
#include "ImageView.h"
#include "Lab.h"
#include "NavigationKeys.h"
#include "PictureFiles.h"
#include "SamplingLab.h"
#include "TeachingAids.h"
#include "TestTextures.h"
#include "TextureLoader.h"
#include "UnitOfTexture.h"
#include "ViewFiles.h"
#include "ViewHistory.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <functional>
#include <memory>

#include <sys/stat.h>

namespace {
// What a view step leaves behind: the figures, the panel's texts, the picture.
struct Outcome {
    QList<double> Figures;
    QStringList Texts;
    Bitmap Picture;
};

QByteArray Contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

Outcome Observe()
{
    return {{Draw3D->AlfaView, Draw3D->BetaView, Draw3D->CenterDist, Draw3D->X1, Draw3D->X2, Draw3D->Y1,
             Draw3D->Y2},
            {Control_Panel->EditAlfaView->text(), Control_Panel->EditBetaView->text(), Control_Panel->EditD->text(),
             Control_Panel->EditX1->text(), Control_Panel->EditX2->text(), Control_Panel->EditY1->text(),
             Control_Panel->EditY2->text()},
            Draw3D->Image};
}

constexpr char Typed[] = "typed"; // a field text that no step writes

// Triggers a save action and answers its dialogs as a user does: types `path`
// into the file dialog and says Yes to replacing a file that exists. Returns
// the error box's text, empty when none came up.
QString SaveThroughDialogs(QAction *action, const QString &path)
{
    QString error;
    bool typed = false;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (!window->isVisible())
                continue;
            if (auto *dialog = qobject_cast<QFileDialog *>(window); dialog && !typed) {
                typed = true;
                dialog->findChild<QLineEdit *>("fileNameEdit")->setText(path);
                QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
                return;
            }
            if (auto *box = qobject_cast<QMessageBox *>(window)) {
                if (box->objectName() == ErrorBoxName) {
                    error = box->text();
                    box->button(QMessageBox::Ok)->click();
                } else if (QAbstractButton *yes = box->button(QMessageBox::Yes)) {
                    yes->click();
                }
                return;
            }
        }
    });
    driver.start(10);
    action->trigger();
    return error;
}

// Every item that can be checked in the view window's menu, its submenus and
// the texture window's menu.
QList<QAction *> CheckableItems()
{
    QList<QAction *> found;
    const std::function<void(const QList<QAction *> &)> walk = [&](const QList<QAction *> &actions) {
        for (QAction *action : actions) {
            if (action->menu())
                walk(action->menu()->actions());
            else if (action->isCheckable())
                found << action;
        }
    };
    walk(Draw3D->ContextMenu->actions());
    walk(FormOfTexture->actions());
    return found;
}
} // namespace

class TestLabView : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void keyEqualsDrag_data();
    void keyEqualsDrag();
    void wheelEqualsDrag_data();
    void wheelEqualsDrag();
    void homeAndPresets();
    void undoRedo();
    void viewFileRoundTrip();
    void viewFileRestoresSamplingOptions();
    void testPatternLikeAFile();
    void viewFileKeepsEveryMenuChoice();
    void viewFileTextOfTheChoices();
    void refusedViewFileChangesNothing_data();
    void refusedViewFileChangesNothing();
    void savesNeverWriteOverTheTexture_data();
    void savesNeverWriteOverTheTexture();
    void savedPictureEqualsTheView_data();
    void savedPictureEqualsTheView();
    void pictureWithOverlays();
    void panelToolTips_data();
    void panelToolTips();

private:
    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons);
    void Drag(Qt::MouseButton button, QPoint by);
    // Sets the figures and the panel's step fields, renders, and forgets the drag.
    void Start(double alfa, double beta, double distance);
    void WaitForPicture();
    // Nearest, 8 probes, 4 x 4 samples, no split, no overlay.
    void DefaultChoices();

    std::unique_ptr<TexelvueApplication> App;
    TexelvueLab *Lab = nullptr;
    QTemporaryDir Folder;
};

void TestLabView::initTestCase()
{
    App = std::make_unique<TexelvueApplication>();
    QVERIFY(Draw3D && FormOfTexture && Control_Panel);
    Lab = new TexelvueLab(Draw3D, FormOfTexture, Control_Panel);
    FormOfTexture->SetTexture(SelfNamingTexture(64, 32));
    Draw3D->show();
    Draw3D->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Draw3D));
}

void TestLabView::cleanupTestCase()
{
    App.reset();
}

void TestLabView::init()
{
    Dragging = false;
    Draw3D->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Draw3D));
}

void TestLabView::Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QWidget *image = Draw3D->ImageView;
    QMouseEvent event(type, QPointF(at), QPointF(image->mapToGlobal(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(image, &event);
}

void TestLabView::Drag(Qt::MouseButton button, QPoint by)
{
    const QPoint from(300, 300);
    Mouse(QEvent::MouseButtonPress, from, button, button);
    Mouse(QEvent::MouseMove, from + by, Qt::NoButton, button);
    Mouse(QEvent::MouseButtonRelease, from + by, button, Qt::NoButton);
}

void TestLabView::Start(double alfa, double beta, double distance)
{
    Draw3D->X1 = -0.1;
    Draw3D->X2 = 0.1;
    Draw3D->Y1 = -0.1;
    Draw3D->Y2 = 0.1;
    Draw3D->AlfaView = alfa;
    Draw3D->BetaView = beta;
    Draw3D->CenterDist = distance;
    for (QLineEdit *field : {Control_Panel->EditAlfaView, Control_Panel->EditBetaView, Control_Panel->EditD})
        field->setText(Typed);
    Draw3D->RenderPlane();
    WaitForPicture();
}

// The lab's pictures come from its worker: waits for the newest view's.
void TestLabView::WaitForPicture()
{
    QTRY_VERIFY_WITH_TIMEOUT(!Lab->Sampling->Computing(), 30000);
}

void TestLabView::DefaultChoices()
{
    Lab->Sampling->SetChoices({});
    Lab->HorizonLine->ShowHorizonAction->setChecked(false);
    Lab->Aids->ShowFootprintAction->setChecked(false);
}

void TestLabView::keyEqualsDrag_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<double>("alfa");
    QTest::addColumn<double>("beta");
    QTest::addColumn<double>("distance");
    QTest::addColumn<int>("button"); // the drag the key stands for
    QTest::addColumn<QPoint>("by");

    const Qt::KeyboardModifiers none = Qt::NoModifier, shift = Qt::ShiftModifier;
    const int left = Qt::LeftButton, right = Qt::RightButton;
    QTest::newRow("Left: pointer a pixel left") << int(Qt::Key_Left) << none << 30.0 << 25.0 << 50.0 << left
                                                << QPoint(-1, 0);
    QTest::newRow("Right: pointer a pixel right, alfa wraps")
        << int(Qt::Key_Right) << none << 0.5 << 25.0 << 50.0 << left << QPoint(1, 0);
    QTest::newRow("Up: pointer a pixel up") << int(Qt::Key_Up) << none << 30.0 << 25.0 << 50.0 << left
                                            << QPoint(0, -1);
    QTest::newRow("Down: pointer a pixel down") << int(Qt::Key_Down) << none << 30.0 << 25.0 << 50.0 << left
                                                << QPoint(0, 1);
    QTest::newRow("Shift+Left: ten pixels, alfa wraps above 360")
        << int(Qt::Key_Left) << shift << 355.0 << 25.0 << 50.0 << left << QPoint(-10, 0);
    QTest::newRow("Shift+Down: ten pixels, beta clamped at 90")
        << int(Qt::Key_Down) << shift << 30.0 << 85.0 << 50.0 << left << QPoint(0, 10);
    QTest::newRow("Shift+Up: ten pixels, fraction kept")
        << int(Qt::Key_Up) << shift << 30.0 << 25.5 << 50.0 << left << QPoint(0, -10);
    QTest::newRow("Shift+Right: ten pixels") << int(Qt::Key_Right) << shift << 30.0 << 25.0 << 50.0 << left
                                             << QPoint(10, 0);
    QTest::newRow("Page Up: a unit nearer") << int(Qt::Key_PageUp) << none << 30.0 << 25.0 << 50.0 << right
                                            << QPoint(1, 0);
    QTest::newRow("Page Down: a unit farther") << int(Qt::Key_PageDown) << none << 30.0 << 25.0 << 50.0 << right
                                               << QPoint(-1, 0);
    QTest::newRow("+: a unit nearer") << int(Qt::Key_Plus) << none << 30.0 << 25.0 << 50.0 << right
                                      << QPoint(1, 0);
    QTest::newRow("-: a unit farther") << int(Qt::Key_Minus) << none << 30.0 << 25.0 << 50.0 << right
                                       << QPoint(-1, 0);
    QTest::newRow("Shift+Page Up: ten nearer, clamped at 10")
        << int(Qt::Key_PageUp) << shift << 30.0 << 25.0 << 15.0 << right << QPoint(10, 0);
    QTest::newRow("Shift+Page Down: ten farther")
        << int(Qt::Key_PageDown) << shift << 30.0 << 25.0 << 50.0 << right << QPoint(-10, 0);
}

void TestLabView::keyEqualsDrag()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(double, alfa);
    QFETCH(double, beta);
    QFETCH(double, distance);
    QFETCH(int, button);
    QFETCH(QPoint, by);

    Start(alfa, beta, distance);
    Drag(Qt::MouseButton(button), by);
    const Outcome dragged = Observe();

    Start(alfa, beta, distance);
    QTest::keyClick(Draw3D, Qt::Key(key), modifiers);
    const Outcome keyed = Observe();

    QCOMPARE(keyed.Figures, dragged.Figures);
    QCOMPARE(keyed.Texts, dragged.Texts);
    QVERIFY(keyed.Picture == dragged.Picture);
    QVERIFY(keyed.Figures != QList<double>({alfa, beta, distance, -0.1, 0.1, -0.1, 0.1}));
}

void TestLabView::wheelEqualsDrag_data()
{
    QTest::addColumn<QList<int>>("deltas"); // eighths of a degree, one wheel event each
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QPoint>("by"); // the right drag they stand for

    QTest::newRow("a notch forward: a unit nearer") << QList<int>{120} << Qt::KeyboardModifiers() << QPoint(1, 0);
    QTest::newRow("a notch back: a unit farther") << QList<int>{-120} << Qt::KeyboardModifiers() << QPoint(-1, 0);
    QTest::newRow("two half notches: one unit") << QList<int>{60, 60} << Qt::KeyboardModifiers() << QPoint(1, 0);
    QTest::newRow("Shift: ten units") << QList<int>{120} << Qt::KeyboardModifiers(Qt::ShiftModifier)
                                      << QPoint(10, 0);
    QTest::newRow("three notches at once") << QList<int>{-360} << Qt::KeyboardModifiers() << QPoint(-3, 0);
}

void TestLabView::wheelEqualsDrag()
{
    QFETCH(QList<int>, deltas);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QPoint, by);

    Start(30, 25, 50);
    Drag(Qt::RightButton, by);
    const Outcome dragged = Observe();

    Start(30, 25, 50);
    for (const int delta : deltas) {
        const QPoint at(300, 300);
        QWheelEvent wheel(QPointF(at), QPointF(Draw3D->ImageView->mapToGlobal(at)), QPoint(), QPoint(0, delta),
                          Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(Draw3D->ImageView, &wheel);
    }
    const Outcome wheeled = Observe();
    QCOMPARE(wheeled.Figures, dragged.Figures);
    QCOMPARE(wheeled.Texts, dragged.Texts);
    QVERIFY(wheeled.Picture == dragged.Picture);
}

void TestLabView::homeAndPresets()
{
    Start(123, 45, 70);
    Control_Panel->EditX1->setText("-0.3");
    QTest::keyClick(Draw3D, Qt::Key_Home);
    QCOMPARE(Observe().Figures, QList<double>({30, 25, 50, -0.1, 0.1, -0.1, 0.1}));
    QCOMPARE(Observe().Texts, QStringList({"30", "25", "50", "-0.1", "0.1", "-0.1", "0.1"}));
    QVERIFY(Draw3D->PassComplete);

    struct Case {
        Qt::Key Key;
        double Alfa, Beta;
        QString AlfaText, BetaText;
    };
    for (const Case &preset : {Case{Qt::Key_F5, 123, 90, Typed, " 90"}, Case{Qt::Key_F6, 123, 5, Typed, "  5"},
                               Case{Qt::Key_F7, 123, 1, Typed, "  1"}, Case{Qt::Key_F8, 45, 35, " 45", " 35"}}) {
        Start(123, 45, 70);
        QTest::keyClick(Draw3D, preset.Key);
        const Outcome shown = Observe();
        QCOMPARE(shown.Figures, QList<double>({preset.Alfa, preset.Beta, 70, -0.1, 0.1, -0.1, 0.1}));
        QCOMPARE(shown.Texts.mid(0, 3), QStringList({preset.AlfaText, preset.BetaText, Typed}));
        ViewState reference = SquareWindowView(preset.Alfa, preset.Beta, 70, 0.1);
        reference.RenderPlane(&FormOfTexture->Texture);
        QVERIFY(shown.Picture == reference.Image);
    }
}

void TestLabView::undoRedo()
{
    TViewHistory *history = Lab->History;
    Start(30, 25, 50);
    const Outcome first = Observe();
    QVERIFY(history->CanUndo()); // the earlier tests' views lie behind it

    // A whole drag of several moves is one step.
    Mouse(QEvent::MouseButtonPress, {300, 300}, Qt::LeftButton, Qt::LeftButton);
    for (int x = 301; x <= 305; ++x)
        Mouse(QEvent::MouseMove, {x, 300}, Qt::NoButton, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, {305, 300}, Qt::LeftButton, Qt::NoButton);
    const Outcome dragged = Observe();
    QCOMPARE(dragged.Figures[0], 25.0);
    // A key step is one more; a drag that changes nothing is none.
    QTest::keyClick(Draw3D, Qt::Key_PageUp);
    const Outcome nearer = Observe();
    Drag(Qt::MiddleButton, {20, 20});

    QTest::keyClick(Draw3D, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Observe().Figures, dragged.Figures);
    QCOMPARE(Observe().Texts, dragged.Texts);
    QVERIFY(Observe().Picture == dragged.Picture);
    QTest::keyClick(Draw3D, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Observe().Figures, first.Figures);
    QCOMPARE(Observe().Texts, first.Texts);
    QVERIFY(Observe().Picture == first.Picture);

    QTest::keyClick(Draw3D, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(Observe().Figures, dragged.Figures);
    QTest::keyClick(Draw3D, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(Observe().Figures, nearer.Figures);
    QCOMPARE(Observe().Texts, nearer.Texts);
    QVERIFY(!history->CanRedo());
    QVERIFY(!history->RedoAction->isEnabled());

    // A new step after an undo drops what Redo would have brought back.
    QTest::keyClick(Draw3D, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(Draw3D, Qt::Key_F5);
    QVERIFY(!history->CanRedo());
    QTest::keyClick(Draw3D, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Observe().Figures, dragged.Figures);
}

void TestLabView::viewFileRoundTrip()
{
    // A texture file of its own, and a footprint overlay to be recorded.
    const QString texturePath = Folder.filePath("textures/self.bmp");
    QDir().mkpath(Folder.filePath("textures"));
    QVERIFY(PictureOfBitmap(SelfNamingTexture(40, 20)).save(texturePath));
    FormOfTexture->SetTexture(LoadTexture(texturePath));
    FormOfTexture->TextureFile = texturePath;
    QAction *footprint = Lab->Aids->ShowFootprintAction;
    footprint->setChecked(true);

    Start(12.5, 33.25, 41);
    Draw3D->X1 = -0.123;
    Draw3D->Y2 = 0.2;
    Draw3D->RenderPlane();
    WaitForPicture();
    const Outcome saved = Observe();
    const QString viewPath = Folder.filePath("views/lesson.texelvue.json");
    QDir().mkpath(Folder.filePath("views"));
    Lab->Files->SaveViewTo(viewPath);
    QFile file(viewPath);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(QJsonDocument::fromJson(file.readAll()).object().value("texture").toString(),
             QString("../textures/self.bmp"));

    // Elsewhere and with another texture; opening brings it all back.
    footprint->setChecked(false);
    FormOfTexture->SetTexture(SelfNamingTexture(8, 8));
    Start(200, 10, 90);
    Lab->Files->OpenViewFrom(viewPath);
    WaitForPicture();
    const Outcome opened = Observe();
    QCOMPARE(opened.Figures, saved.Figures);
    QVERIFY(opened.Picture == saved.Picture);
    QVERIFY(footprint->isChecked());
    QCOMPARE(FormOfTexture->Texture.Width(), 40);
    // The fields read back as the same figures at Start.
    Control_Panel->ReadParameters();
    QCOMPARE(Observe().Figures, saved.Figures);
    footprint->setChecked(false);
}

// A test pattern from the menu is the texture as a loaded file would be: the
// render samples it, it saves as a picture, and a saved view brings it back.
void TestLabView::testPatternLikeAFile()
{
    Control_Panel->Start_Button->setEnabled(false);
    QAction *star = Draw3D->findChild<QAction *>("pattern.star.128");
    QVERIFY(star);
    star->trigger();
    QVERIFY(FormOfTexture->Texture == MakeTestPattern({TestPatternKind::Star, 128}));
    QVERIFY(FormOfTexture->TextureFile.isEmpty());
    QVERIFY(FormOfTexture->isVisible());
    QVERIFY(Control_Panel->Start_Button->isEnabled());
    // The texture window's menu offers the same items.
    const QList<QAction *> textureItems = FormOfTexture->actions();
    const auto patterns = std::find_if(textureItems.begin(), textureItems.end(),
                                       [](QAction *item) { return item->text() == "Test pattern" && item->menu(); });
    QVERIFY(patterns != textureItems.end());
    QAction *grid = (*patterns)->menu()->findChild<QAction *>("pattern.grid.64");
    QVERIFY(grid);
    grid->trigger();
    const Bitmap pattern = MakeTestPattern({TestPatternKind::Grid, 64});
    QVERIFY(FormOfTexture->Texture == pattern);

    const QString picture = Folder.filePath("grid.png");
    QCOMPARE(SaveThroughDialogs(FormOfTexture->findChild<QAction *>("picture.save"), picture), QString());
    QVERIFY(LoadTexture(picture) == pattern);

    Start(20, 30, 40);
    const Outcome saved = Observe();
    const QString viewPath = Folder.filePath("pattern.texelvue.json");
    Lab->Files->SaveViewTo(viewPath);
    QCOMPARE(QJsonDocument::fromJson(Contents(viewPath)).object().value("texture").toString(), "pattern:grid:64");
    // A file loaded afterwards is no pattern: its view names the file.
    FormOfTexture->SetTexture(LoadTexture(picture));
    FormOfTexture->TextureFile = picture;
    QVERIFY(!FormOfTexture->TexturePattern);
    Lab->Files->SaveViewTo(Folder.filePath("file.texelvue.json"));
    QCOMPARE(QJsonDocument::fromJson(Contents(Folder.filePath("file.texelvue.json"))).object().value("texture"),
             "grid.png");

    FormOfTexture->SetTexture(SelfNamingTexture(8, 8));
    FormOfTexture->TextureFile.clear();
    Start(200, 10, 90);
    Lab->Files->OpenViewFrom(viewPath);
    WaitForPicture();
    QVERIFY(FormOfTexture->Texture == pattern);
    QVERIFY(FormOfTexture->TexturePattern == (TestPattern{TestPatternKind::Grid, 64}));
    QVERIFY(Observe().Picture == saved.Picture);
    QCOMPARE(Observe().Figures, saved.Figures);
}

void TestLabView::viewFileRestoresSamplingOptions()
{
    const auto choose = [this](const char *name) {
        QAction *action = Lab->Sampling->Action(name);
        QVERIFY2(action, name);
        action->trigger();
        WaitForPicture();
    };
    const auto chosen = [this](const char *name) { return Lab->Sampling->Action(name)->isChecked(); };
    const auto defaults = qScopeGuard([this] {
        for (const char *name : {"sampling.nearest", "ewa.maxaniso.16", "supersampled.samples.4", "compare.none"})
            Lab->Sampling->Action(name)->setChecked(true);
    });
    // A texture large enough to be minified, where the cap and samples show.
    const QString texturePath = Folder.filePath("textures/wide.bmp");
    QDir().mkpath(Folder.filePath("textures"));
    QVERIFY(PictureOfBitmap(SelfNamingTexture(300, 200)).save(texturePath));
    FormOfTexture->SetTexture(LoadTexture(texturePath));
    FormOfTexture->TextureFile = texturePath;
    for (const char *name : {"sampling.anisotropic", "ewa.maxaniso.16", "supersampled.samples.8", "compare.supersampled"})
        choose(name);
    Start(35, 12, 45);
    const Outcome saved = Observe();
    const QString viewPath = Folder.filePath("options.texelvue.json");
    Lab->Files->SaveViewTo(viewPath);
    QFile file(viewPath);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonObject written = QJsonDocument::fromJson(file.readAll()).object();
    file.close();
    QCOMPARE(written.value("probes").toInt(), 16);
    QCOMPARE(written.value("samples").toInt(), 8);
    QCOMPARE(written.value("compare").toString(), QString("supersampled"));
    QCOMPARE(written.value("version").toInt(), 2);

    // Each choice changes the picture, so that the one opened shows it restored.
    Bitmap last = saved.Picture;
    for (const char *name : {"ewa.maxaniso.2", "supersampled.samples.1", "compare.none", "sampling.nearest"}) {
        choose(name);
        QVERIFY2(!(Draw3D->Image == last), name);
        last = Draw3D->Image;
    }
    Lab->Files->OpenViewFrom(viewPath);
    WaitForPicture();
    QVERIFY(chosen("sampling.anisotropic"));
    QVERIFY(chosen("ewa.maxaniso.16"));
    QVERIFY(chosen("supersampled.samples.8"));
    QVERIFY(chosen("compare.supersampled"));
    QVERIFY(Observe().Picture == saved.Picture);

    // A first-version file, without them, brings back that version's: 8 probes.
    const QByteArray first = R"({"format": "texelvue-view", "version": 1, "alpha": 30, "beta": 8, "distance": 40,
        "window": {"x1": -0.1, "x2": 0.1, "y1": -0.1, "y2": 0.1}, "texture": null, "sampling": "nearest",
        "overlays": []})";
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(first);
    file.close();
    Lab->Files->OpenViewFrom(viewPath);
    for (const char *name : {"sampling.nearest", "ewa.maxaniso.8", "supersampled.samples.4", "compare.none"})
        QVERIFY2(chosen(name), name);
}

// Whatever item of the menus is checked, a saved view keeps it and opening the
// view checks it again: no item of the lab falls out of a saved view, whatever
// it is named.
void TestLabView::viewFileKeepsEveryMenuChoice()
{
    const auto defaults = qScopeGuard([this] { DefaultChoices(); });
    FormOfTexture->SetTexture(SelfNamingTexture(64, 32));
    FormOfTexture->TextureFile.clear();
    Start(30, 25, 50);
    const QList<QAction *> items = CheckableItems();
    // The eight modes, six sample counts, "None" and the eight modes to
    // compare with, four overlays, two ground truths, five caps of the max
    // anisotropy, the 33 biases in quarter levels, linear light and repeat.
    QCOMPARE(items.size(), 8 + 6 + 9 + 4 + 2 + 5 + 33 + 1 + 1);
    const QString path = Folder.filePath("choice.texelvue.json");
    for (QAction *item : items) {
        DefaultChoices();
        item->setChecked(true);
        const SamplingChoices chosen = Lab->Sampling->Choices();
        Lab->Files->SaveViewTo(path);
        DefaultChoices();
        Lab->Files->OpenViewFrom(path);
        QVERIFY2(item->isChecked(), qPrintable(item->text()));
        QVERIFY(Lab->Sampling->Choices() == chosen);
    }
}

// The file of a view with every kind of choice made reads as it always has.
void TestLabView::viewFileTextOfTheChoices()
{
    const auto defaults = qScopeGuard([this] { DefaultChoices(); });
    FormOfTexture->SetTexture(SelfNamingTexture(64, 32));
    FormOfTexture->TextureFile.clear();
    Lab->Sampling->SetChoices({{SamplingMode::Anisotropic, 16, 8}, SamplingMode::Supersampled, true, false});
    Lab->HorizonLine->ShowHorizonAction->setChecked(true);
    Lab->Aids->ShowFootprintAction->setChecked(true);
    Start(35, 12, 45);
    const QString path = Folder.filePath("text.texelvue.json");
    Lab->Files->SaveViewTo(path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray(R"({
    "alpha": 35,
    "beta": 12,
    "compare": "supersampled",
    "distance": 45,
    "format": "texelvue-view",
    "maxAniso": 16,
    "overlays": [
        "overlay.footprint",
        "overlay.horizon",
        "overlay.miplevels"
    ],
    "probes": 16,
    "samples": 8,
    "sampling": "anisotropic",
    "texture": null,
    "version": 2,
    "window": {
        "x1": -0.1,
        "x2": 0.1,
        "y1": -0.1,
        "y2": 0.1
    }
}
)"));
}

void TestLabView::refusedViewFileChangesNothing_data()
{
    QTest::addColumn<QByteArray>("text"); // "<pipe>", "<device>": a named pipe, a link to /dev/zero
    QTest::addColumn<QString>("message");
    // Every field differs from the view on show: a texture of its own, another
    // sampling mode, another overlay.
    const QByteArray view = R"({"format": "texelvue-view", "version": %1, "alpha": 10, "beta": 20, "distance": 30,
        "window": {"x1": %4, "x2": %5, "y1": -0.2, "y2": 0.2}, "texture": %2, "sampling": %3,
        "overlays": ["overlay.footprint"]})";
    const auto file = [&view](const char *version, const char *texture, const char *sampling, const char *x1 = "-0.2",
                              const char *x2 = "0.2") {
        return QByteArray(view).replace("%1", version).replace("%2", texture).replace("%3", sampling)
            .replace("%4", x1).replace("%5", x2);
    };
    QTest::newRow("malformed") << file("1", "null", "\"nearest\"").left(60) << "malformed JSON";
    QTest::newRow("newer") << file(QByteArray::number(ViewFileVersion + 1).constData(), "null", "\"nearest\"")
                           << "newer Texelvue";
    QTest::newRow("texture missing") << file("1", "\"no-such.bmp\"", "\"nearest\"")
                                     << "The view's texture cannot be loaded: Cannot open file";
    QTest::newRow("sampling unknown") << file("1", "null", "\"sinc\"") << "sampling mode 'sinc'";
    QTest::newRow("comparison unknown")
        << file("2", "null", "\"nearest\"").replace("\"overlays\": [", "\"compare\": \"sinc\", \"overlays\": [")
        << "The view asks for the comparison mode 'sinc', which this Texelvue does not have";
    QTest::newRow("samples the menu lacks")
        << file("2", "null", "\"supersampled\"").replace("\"overlays\": [", "\"samples\": 5, \"overlays\": [")
        << "the supersamples '5'";
    QTest::newRow("window of no width") << file("1", "\"other.bmp\"", "\"bilinear\"", "0.1", "0.1")
                                        << "Floating point division by zero";
    QTest::newRow("window wider than a double")
        << file("1", "\"other.bmp\"", "\"bilinear\"", "-1e308", "1e308") << "Floating point overflow";
    QTest::newRow("a named pipe without a writer") << QByteArray("<pipe>") << "Cannot open file %1";
    QTest::newRow("a link to a device without end") << QByteArray("<device>") << "Cannot open file %1";
    QTest::newRow("more than 1 MiB") << file("1", "\"other.bmp\"", "\"bilinear\"") + QByteArray(1 << 20, ' ')
                                     << "the file is larger than 1 MiB";
}

// A refused view file changes nothing: not the texture, the modes, the
// overlays, the figures, the panel's texts, the picture or the undo history.
void TestLabView::refusedViewFileChangesNothing()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, message);
    QTemporaryDir folder;
    QVERIFY(PictureOfBitmap(SelfNamingTexture(20, 10)).save(folder.filePath("other.bmp")));
    const QString path = folder.filePath("refused.json");
    if (text == "<pipe>") {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (text == "<device>") {
        QVERIFY(QFile::link("/dev/zero", path));
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    Start(31, 25, 50);
    Start(30, 25, 50);
    const Outcome before = Observe();
    const Bitmap texture = FormOfTexture->Texture;
    const QString textureFile = FormOfTexture->TextureFile;
    const auto checked = [] {
        QStringList names;
        for (const QAction *item : CheckableItems())
            if (item->isChecked())
                names << item->text();
        return names;
    };
    const QStringList options = checked();
    try {
        Lab->Files->OpenViewFrom(path);
        QFAIL("opened");
    } catch (const TexelError &error) {
        QVERIFY2(QString(error.what()).contains(QString(message).replace("%1", path)), error.what());
    }
    const Outcome after = Observe();
    QCOMPARE(after.Figures, before.Figures);
    QCOMPARE(after.Texts, before.Texts);
    QVERIFY(after.Picture == before.Picture);
    QVERIFY(FormOfTexture->Texture == texture);
    QCOMPARE(FormOfTexture->TextureFile, textureFile);
    QCOMPARE(checked(), options);
    QVERIFY(Draw3D->PassComplete);
    // The step before is still one Undo away, and the view comes back with Redo.
    QVERIFY(!Lab->History->CanRedo());
    Lab->History->Undo();
    QCOMPARE(Draw3D->AlfaView, 31.0);
    Lab->History->Redo();
    QCOMPARE(Observe().Figures, before.Figures);
    QVERIFY(Observe().Picture == before.Picture);
}

void TestLabView::savesNeverWriteOverTheTexture_data()
{
    QTest::addColumn<QString>("window"); // whose action: "view" or "texture"
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("target"); // in the folder of the texture, texture.bmp
    QTest::addColumn<bool>("refused");
    QTest::newRow("Save image over the texture") << "view" << "picture.save" << "texture.bmp" << true;
    QTest::newRow("Save image over a link to it") << "view" << "picture.save" << "link.bmp" << true;
    QTest::newRow("Save image with overlays over a hard link to it")
        << "view" << "picture.saveWithOverlays" << "hard.bmp" << true;
    QTest::newRow("the texture window's Save image over a link to it")
        << "texture" << "picture.save" << "link.bmp" << true;
    QTest::newRow("Save view over a link to it") << "view" << "view.save" << "link.json" << true;
    QTest::newRow("Save image over the texture of the view opened last")
        << "view" << "picture.save" << "lesson.bmp" << true;
    QTest::newRow("Save image over another picture") << "view" << "picture.save" << "other.bmp" << false;
}

// Save image and Save view refuse the texture in use, however it is reached;
// what they do write replaces the earlier file whole, keeping its permissions.
void TestLabView::savesNeverWriteOverTheTexture()
{
    QFETCH(QString, window);
    QFETCH(QString, action);
    QFETCH(QString, target);
    QFETCH(bool, refused);
    QTemporaryDir folder;
    const QString texturePath = folder.filePath("texture.bmp");
    QVERIFY(PictureOfBitmap(SelfNamingTexture(24, 12)).save(texturePath));
    QVERIFY(QFile::link(texturePath, folder.filePath("link.bmp")));
    QVERIFY(QFile::link(texturePath, folder.filePath("link.json")));
    QCOMPARE(::link(QFile::encodeName(texturePath).constData(), QFile::encodeName(folder.filePath("hard.bmp")).constData()), 0);
    QVERIFY(QFile::copy(texturePath, folder.filePath("other.bmp")));
    QCOMPARE(::chmod(QFile::encodeName(folder.filePath("other.bmp")).constData(), 0640), 0);
    // A view whose texture is lesson.bmp, opened before the texture in use was loaded.
    QVERIFY(QFile::copy(texturePath, folder.filePath("lesson.bmp")));
    QFile view(folder.filePath("lesson.texelvue.json"));
    QVERIFY(view.open(QIODevice::WriteOnly));
    view.write(R"({"format": "texelvue-view", "version": 1, "alpha": 30, "beta": 25, "distance": 50,
        "window": {"x1": -0.1, "x2": 0.1, "y1": -0.1, "y2": 0.1}, "texture": "lesson.bmp"})");
    view.close();
    Lab->Files->OpenViewFrom(view.fileName());
    FormOfTexture->SetTexture(LoadTexture(texturePath));
    FormOfTexture->TextureFile = texturePath;
    Start(30, 25, 50);
    const QByteArray texture = Contents(texturePath), lesson = Contents(folder.filePath("lesson.bmp"));
    const QStringList files = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);

    QWidget *owner = window == "view" ? static_cast<QWidget *>(Draw3D) : static_cast<QWidget *>(FormOfTexture);
    QAction *save = owner->findChild<QAction *>(action);
    QVERIFY(save);
    const QString error = SaveThroughDialogs(save, folder.filePath(target));
    if (refused) {
        QCOMPARE(error, "Cannot write file " + folder.filePath(target) + ": it is the texture in use.");
    } else {
        QCOMPARE(error, QString());
        QVERIFY(LoadTexture(folder.filePath(target)) == Draw3D->Image);
        QCOMPARE(QFile::permissions(folder.filePath(target)),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup);
    }
    QCOMPARE(Contents(texturePath), texture);
    QCOMPARE(Contents(folder.filePath("lesson.bmp")), lesson);
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), files);
}

void TestLabView::savedPictureEqualsTheView_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("png") << "view.png";
    QTest::newRow("bmp") << "view.BMP";
}

void TestLabView::savedPictureEqualsTheView()
{
    QFETCH(QString, name);
    Start(30, 25, 50);
    const QString path = Folder.filePath(name);
    WritePicture(PictureOfBitmap(Draw3D->Image), path);
    QVERIFY(LoadTexture(path) == Draw3D->Image);
}

void TestLabView::pictureWithOverlays()
{
    Start(30, 25, 50);
    // With no overlay to show, the picture with overlays is the same; with one,
    // it differs only where the overlay draws.
    QVERIFY(PictureShownBy(Draw3D->ImageView) == PictureOfBitmap(Draw3D->Image));
    Draw3D->ImageView->AddOverlay([](QPainter &painter) { painter.fillRect(10, 20, 3, 2, Qt::red); });
    const QImage withOverlay = PictureShownBy(Draw3D->ImageView);
    QImage expected = PictureOfBitmap(Draw3D->Image);
    for (int y = 20; y < 22; ++y)
        for (int x = 10; x < 13; ++x)
            expected.setPixelColor(x, y, Qt::red);
    QVERIFY(withOverlay == expected);

    QVERIFY_THROWS_EXCEPTION(TexelError, WritePicture(withOverlay, Folder.filePath("view.jpg")));

    // Copy image puts the plain picture on the clipboard, the overlay left out.
    QAction *copy = Draw3D->findChild<QAction *>("picture.copy");
    QVERIFY(copy);
    copy->trigger();
    QCOMPARE(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB888),
             PictureOfBitmap(Draw3D->Image));
}

void TestLabView::panelToolTips_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QStringList>("words"); // what its tooltip must name
    QTest::newRow("horizontal angle") << "EditAlfaView" << QStringList{"degrees", "--alpha"};
    QTest::newRow("vertical angle") << "EditBetaView" << QStringList{"degrees", "--beta"};
    QTest::newRow("distance") << "EditD" << QStringList{"world units", "--distance"};
    QTest::newRow("window x1") << "EditX1" << QStringList{"distance 1", "world units", "--x1"};
    QTest::newRow("window x2") << "EditX2" << QStringList{"distance 1", "world units", "--x2"};
    QTest::newRow("window y1") << "EditY1" << QStringList{"distance 1", "world units", "--y1"};
    QTest::newRow("window y2") << "EditY2" << QStringList{"world units", "--y2"};
    QTest::newRow("texture load") << "LoadingButton" << QStringList{"--texture"};
    QTest::newRow("start") << "Start_Button" << QStringList{"seven fields"};
    QTest::newRow("exit") << "Exit_Button" << QStringList{"End"};
}

void TestLabView::panelToolTips()
{
    QFETCH(QString, control);
    QFETCH(QStringList, words);
    const QWidget *widget = Control_Panel->findChild<QWidget *>(control);
    QVERIFY(widget);
    for (const QString &word : words)
        QVERIFY2(widget->toolTip().contains(word), qPrintable(control + ": " + widget->toolTip()));
}

TEXELVUE_GUI_TEST_MAIN(TestLabView)
#include "tst_lab_view.moc"
