// The program's saves, driven through their dialogs as a user drives them: a
// name typed without its extension is written with one, and the question
// about replacing a file is about that name.
#include "Application.h"
#include "ControlPanel.h"
#include "ErrorBox.h"
#include "Graph3d.h"
#include "GuiTestMain.h"
#include "Lab.h"
#include "PathDialog.h"
#include "PathPlayer.h"
#include "SamplingLab.h"
#include "TestTextures.h"
#include "UnitOfTexture.h"
#include "VideoFile.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {
QByteArray Contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What came up while a save was answered as SaveTyping answers it.
struct SaveAnswers {
    QString Question;      // the question about replacing a file; empty for none
    bool Reopened = false; // the file dialog came back after No
    QString Error;         // the error box's text; empty for none
};

// Runs `save` and answers its dialogs as a user does: types `typed` into the
// file dialog, answers the question about replacing a file with Yes when
// `replace`, else No, and cancels the file dialog when it comes back.
SaveAnswers SaveTyping(const std::function<void()> &save, const QString &typed, bool replace)
{
    SaveAnswers answers;
    enum { Typing, Asked, Answered } stage = Typing;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (!window->isVisible())
                continue;
            if (auto *box = qobject_cast<QMessageBox *>(window)) {
                if (box->objectName() == ErrorBoxName) {
                    answers.Error = box->text();
                    box->button(QMessageBox::Ok)->click();
                } else if (stage == Asked) {
                    answers.Question = box->text();
                    stage = Answered;
                    box->button(replace ? QMessageBox::Yes : QMessageBox::No)->click();
                }
                return;
            }
            if (auto *dialog = qobject_cast<QFileDialog *>(window)) {
                if (stage == Typing) {
                    stage = Asked;
                    dialog->findChild<QLineEdit *>("fileNameEdit")->setText(typed);
                    QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
                } else if (stage == Answered) {
                    answers.Reopened = true;
                    QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
                }
                return;
            }
        }
    });
    driver.start(10);
    save();
    return answers;
}

} // namespace

class TestSaveDialogs : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void replacingAskedForTheNameWritten_data();
    void replacingAskedForTheNameWritten();

private:
    void ShowView();

    std::unique_ptr<TexelvueApplication> App;
    TexelvueLab *Lab = nullptr;
};

void TestSaveDialogs::initTestCase()
{
    App = std::make_unique<TexelvueApplication>();
    QVERIFY(Draw3D && FormOfTexture && Control_Panel);
    Lab = new TexelvueLab(Draw3D, FormOfTexture, Control_Panel);
    FormOfTexture->SetTexture(SelfNamingTexture(64, 32));
    Draw3D->show();
}

void TestSaveDialogs::cleanupTestCase()
{
    App.reset();
}

// The start view, rendered: something to save.
void TestSaveDialogs::ShowView()
{
    SetViewParameters(*Draw3D, StartView);
    Draw3D->RenderPlane();
    QTRY_VERIFY_WITH_TIMEOUT(Draw3D->PassComplete && !Lab->Sampling->Computing(), 30000);
}

void TestSaveDialogs::replacingAskedForTheNameWritten_data()
{
    QTest::addColumn<QString>("save"); // "view", "image", "path" or "video"
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written"); // the name the save completes it to, which exists
    QTest::addColumn<bool>("replace");    // the answer to the question
    const QString video = VideoExtension().isEmpty() ? QString("mp4") : VideoExtension();
    for (const bool replace : {false, true}) {
        const char *answer = replace ? "Yes" : "No";
        QTest::addRow("Save view…, %s", answer) << "view" << "myview" << "myview.texelvue.json" << replace;
        QTest::addRow("Save image…, %s", answer) << "image" << "shot" << "shot.png" << replace;
        QTest::addRow("Path… › Save…, %s", answer) << "path" << "lesson" << "lesson.texelvue-path.json" << replace;
        QTest::addRow("Export video…, %s", answer) << "video" << "fly" << "fly." + video << replace;
    }
}

// A name typed without its extension is completed after the file dialog: the
// question about replacing is asked for the completed name, the one that is
// written, and No writes nothing and goes back to the dialog.
void TestSaveDialogs::replacingAskedForTheNameWritten()
{
    QFETCH(QString, save);
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QFETCH(bool, replace);
    if (save == "video" && VideoExtension().isEmpty())
        QSKIP("this build writes no video");
    ShowView();
    TPathPlayer *paths = Lab->Paths;
    const auto emptyPath = qScopeGuard([paths] {
        while (!paths->Path().Keyframes.empty())
            paths->RemoveKeyframe(0);
    });
    paths->AddCurrentView();
    QTemporaryDir folder;
    const QByteArray earlier = "an earlier file";
    const QString target = folder.filePath(written);
    {
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(earlier) == earlier.size());
    }
    QSignalSpy exported(paths, &TPathPlayer::exportEnded);
    const std::function<void()> trigger = [&] {
        if (save == "view")
            Draw3D->findChild<QAction *>("view.save")->trigger();
        else if (save == "image")
            Draw3D->findChild<QAction *>("picture.save")->trigger();
        else if (save == "path")
            paths->Dialog->SaveButton->click();
        else
            paths->ExportAction->trigger();
    };

    const SaveAnswers answers = SaveTyping(trigger, folder.filePath(typed), replace);
    QCOMPARE(answers.Question, written + " already exists.\nDo you want to replace it?");
    QCOMPARE(answers.Error, QString());
    QCOMPARE(answers.Reopened, !replace);
    if (save == "video" && replace) {
        QVERIFY(exported.wait(60000));
        QCOMPARE(exported.first().first().toBool(), true);
    }
    QCOMPARE(Contents(target) == earlier, !replace);
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{written});
}

TEXELVUE_GUI_TEST_MAIN(TestSaveDialogs)
#include "tst_save_dialogs.moc"
