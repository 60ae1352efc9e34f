// SIGTERM, SIGINT and SIGHUP end the program as closing it does: the real
// program ends its event loop and exits with 128 + the signal, and an export
// under way when the signal comes (in a process of this test that starts the
// program's windows as main does) leaves no hidden video file behind.
#include "Application.h"
#include "ControlPanel.h"
#include "ErrorBox.h"
#include "Graph3d.h"
#include "GuiTestMain.h"
#include "Lab.h"
#include "PathPlayer.h"
#include "QuitOnSignals.h"
#include "SamplingLab.h"
#include "TestTextures.h"
#include "UnitOfTexture.h"
#include "VideoFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstdio>

namespace {
constexpr char ExportInto[] = "--export-into";

// Whether process `pid` has a handler for `signal` (Linux's SigCgt mask).
bool Catches(qint64 pid, int signal)
{
    QFile status(QString("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("SigCgt:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (signal - 1)) & 1;
    return false;
}

// The child's signals as a shell gives them to a program it starts, whatever
// this test was started with.
void DefaultSignals()
{
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        std::signal(signal, SIG_DFL);
}

QStringList Entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

// The child: the program's windows made and ended as main makes and ends
// them, with a long export under way into `folder`; "exporting" on standard
// output once its first frame is written.
int ExportUntilSignalled(int argc, char **argv, const QString &folder)
{
    GuardedApplication application(argc, argv);
    PointDefaultTextureAtClosedPort();
    const QuitOnSignals ending;
    {
        TexelvueApplication texelvue;
        auto *lab = new TexelvueLab(Draw3D, FormOfTexture, Control_Panel);
        FormOfTexture->SetTexture(SelfNamingTexture(64, 32));
        SamplingChoices costly;
        costly.Mode = SamplingMode::Supersampled;
        costly.Samples = 16;
        lab->Sampling->SetChoices(costly);
        for (const ViewParameters &view : {ViewParameters{350, 30, 40, -0.1, 0.1, -0.1, 0.1},
                                           ViewParameters{90, 60, 60, -0.1, 0.1, -0.1, 0.1}}) {
            SetViewParameters(*Draw3D, view);
            Draw3D->RenderPlane();
            if (!QTest::qWaitFor([&] { return Draw3D->PassComplete && Draw3D->ShownFigures == view
                                              && !lab->Sampling->Computing(); }, 60000))
                return 2;
            lab->Paths->AddCurrentView();
        }
        lab->Paths->SetSeconds(0, 60);
        lab->Paths->ExportVideoTo(folder + "/long." + VideoExtension());
        if (!QTest::qWaitFor([&] { return lab->Paths->ExportProgress->value() >= 1; }, 60000))
            return 2;
        std::puts("exporting");
        std::fflush(stdout);
        if (!ending.Caught())
            QApplication::exec();
    }
    return ending.Caught() ? 128 + ending.Caught() : 0;
}
} // namespace

class TestQuitOnSignal : public QObject {
    Q_OBJECT
private slots:
    void programEndsItsLoop_data();
    void programEndsItsLoop();
    void exportLeavesNothing_data();
    void exportLeavesNothing();
};

void TestQuitOnSignal::programEndsItsLoop_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGINT") << SIGINT;
    QTest::newRow("SIGHUP") << SIGHUP;
}

// The real program, once it has its handlers: the signal ends its event loop
// and it exits with the shell's status for that signal, not killed by it.
void TestQuitOnSignal::programEndsItsLoop()
{
    QFETCH(int, signal);
    QProcess program;
    program.setChildProcessModifier(DefaultSignals);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(TEXELVUE_PROGRAM_PATH, {});
    QVERIFY(program.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(Catches(program.processId(), signal), 30000);
    QCOMPARE(::kill(pid_t(program.processId()), signal), 0);
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 128 + signal);
}

void TestQuitOnSignal::exportLeavesNothing_data()
{
    programEndsItsLoop_data();
}

// A signal in the middle of an export: the loop ends, the windows are
// destroyed, the export stops, and its hidden file goes with it.
void TestQuitOnSignal::exportLeavesNothing()
{
    QFETCH(int, signal);
    if (VideoExtension().isEmpty())
        QSKIP("this build writes no video");
    QTemporaryDir folder;
    QProcess child;
    child.setChildProcessModifier(DefaultSignals);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {ExportInto, folder.path()});
    QVERIFY(child.waitForStarted());
    QByteArray out;
    QTRY_VERIFY_WITH_TIMEOUT((out += child.readAllStandardOutput()).contains("exporting") ||
                                 child.state() == QProcess::NotRunning,
                             120000);
    QVERIFY2(out.contains("exporting"), out.constData());
    // The video is on its way under a hidden name beside its own.
    const QStringList during = Entries(folder.path());
    QVERIFY2(during.size() == 1 && during[0].startsWith(".long." + VideoExtension() + "-"),
             qPrintable(during.join(' ')));

    QCOMPARE(::kill(pid_t(child.processId()), signal), 0);
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 128 + signal);
    QCOMPARE(Entries(folder.path()), QStringList());
}

int main(int argc, char **argv)
{
    if (argc == 3 && qstrcmp(argv[1], ExportInto) == 0)
        return ExportUntilSignalled(argc, argv, QString::fromLocal8Bit(argv[2]));
    QApplication application(argc, argv);
    PointDefaultTextureAtClosedPort();
    TestQuitOnSignal test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_quit_on_signal.moc"
