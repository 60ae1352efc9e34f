// Paths in the program: keyframes added from the view on show and edited in
// the path dialog, a path played and stepped in the view window, and the
// video export with its progress dialog, on the real windows. The offscreen
// platform's screen is 1279 x 799 (tests/data/screen-1279x799.json), an odd
// size for presentation mode's export.
#include "Application.h"
#include "ControlPanel.h"
#include "ErrorBox.h"
#include "Errors.h"
#include "FrameLabels.h"
#include "PictureFiles.h"
#include "Graph3d.h"
#include "GuiTestMain.h"
#include "FigureSaving.h"
#include "Lab.h"
#include "ViewFiles.h"
#include "PathDialog.h"
#include "PathPlayer.h"
#include "Presentation.h"
#include "SamplingLab.h"
#include "TestPattern.h"
#include "TestTextures.h"
#include "ToolRun.h"
#include "UnitOfTexture.h"
#include "VideoFile.h"
#include "ViewHistory.h"
#include "WhenShown.h"
#if TEXELVUE_TEST_DECODES_VIDEO
#include "DecodedVideo.h"
#endif

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

class TestPathPlayer : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void keyframesInTheDialog();
    void refusedPathChangesNothing_data();
    void refusedPathChangesNothing();
    void stepShowsTheViewAtItsTime();
    void playAndExportShowThePathsTexture();
    void exportedFramesAsTheToolDrawsThem();
    void figureAsTheToolMakesIt();
    void playsToTheEndAsOneUndoStep();
    void framesDrawnLateAreSkippedAndShown();
    void exportWritesEveryFrame();
    void cancelledExportLeavesNothing();
    void oddPresentationExportsAPixelSmaller();

private:
    void ShowView(const ViewParameters &figures);
    TPathPlayer *Player() const { return Lab->Paths; }
    // The grid pattern as the texture and bilinear | mipmap split, shown at
    // view A; what the guard returned gives the lab and the texture back.
    auto ShowGridSplit();

    std::unique_ptr<TexelvueApplication> App;
    TexelvueLab *Lab = nullptr;
    // Replaced before each test; the old QTemporaryDir removes its folder and files when it is
    // destroyed.
    std::unique_ptr<QTemporaryDir> Folder;
};

namespace {
// The sample count is per side of a pixel: 16 means 16 x 16, or 256 samples. Callers that choose
// another mode leave it at 4.
SamplingChoices Mode(SamplingMode mode, int samples = 4)
{
    SamplingChoices choices;
    choices.Mode = mode;
    choices.Samples = samples;
    return choices;
}

// A and B lie on either side of 0 degrees on purpose. The short way from 350 to 20 is 30 degrees
// through 360, where plain interpolation would turn back through 330.
constexpr ViewParameters A{350, 30, 40, -0.1, 0.1, -0.1, 0.1};
constexpr ViewParameters B{20, 15, 80, -0.2, 0.1, -0.15, 0.1};
constexpr ViewParameters C{90, 60, 60, -0.1, 0.1, -0.1, 0.1};
} // namespace

void TestPathPlayer::initTestCase()
{
    // The application comes first: the three windows checked next must exist before the lab is
    // built on them.
    App = std::make_unique<TexelvueApplication>();
    QVERIFY(Draw3D && FormOfTexture && Control_Panel);
    Lab = new TexelvueLab(Draw3D, FormOfTexture, Control_Panel);
    FormOfTexture->SetTexture(SelfNamingTexture(64, 32));
    Draw3D->show();
}

void TestPathPlayer::cleanupTestCase()
{
    App.reset();
}

void TestPathPlayer::init()
{
    Folder = std::make_unique<QTemporaryDir>();
    QVERIFY(Folder->isValid());
    // Playback is stopped before its keyframes go. Removing index 0 until none are left works for
    // whatever number the last test left behind.
    Player()->Pause();
    while (!Player()->Path().Keyframes.empty())
        Player()->RemoveKeyframe(0);
    Lab->Sampling->SetChoices({});
}

// Shows a view as Start does, and waits for its picture.
void TestPathPlayer::ShowView(const ViewParameters &figures)
{
    // The figures go to both the view window and the control panel, so the two agree before the
    // render starts. A complete pass alone does not say which view it drew, hence the comparison
    // of the figures, and a sampled picture may still be computing after it.
    SetViewParameters(*Draw3D, figures);
    Control_Panel->ShowParameters(figures);
    Draw3D->RenderPlane();
    QTRY_VERIFY(Draw3D->PassComplete && Draw3D->ShownFigures == figures && !Lab->Sampling->Computing());
}

void TestPathPlayer::keyframesInTheDialog()
{
    TPathDialog *dialog = Player()->Dialog;
    Player()->PathAction->trigger();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    for (const ViewParameters &view : {A, B, C}) {
        ShowView(view);
        Player()->AddViewAction->trigger();
    }
    QCOMPARE(dialog->Keyframes->count(), 3);
    // A keyframe added from the view gets 2 seconds to the next one. The last row has no next one
    // and reads "the end" instead.
    QCOMPARE(dialog->Keyframes->item(0)->text(), QString("1. α 350, β 30, D 40: 2 s"));
    QCOMPARE(dialog->Keyframes->item(2)->text(), QString("3. α 90, β 60, D 60: the end"));
    QCOMPARE(Player()->FrameCount(), 121); // 4 s at 30 fps, both ends

    // C moved up before B, its seconds set, then A deleted.
    dialog->Keyframes->setCurrentRow(2);
    QTest::mouseClick(dialog->UpButton, Qt::LeftButton);
    // The selection moves along with the keyframe, so the seconds set next go to C in its new row
    // and not to B.
    QCOMPARE(dialog->Keyframes->currentRow(), 1);
    dialog->Seconds->setValue(0.5);
    dialog->Keyframes->setCurrentRow(0);
    QTest::mouseClick(dialog->DeleteButton, Qt::LeftButton);
    const auto &keyframes = Player()->Path().Keyframes;
    QCOMPARE(keyframes.size(), std::size_t(2));
    QVERIFY(keyframes[0].View.Figures == C && keyframes[1].View.Figures == B);
    // With C first, its 0.5 s is the whole length of the path: 0.5 x 30 + 1 gives the 16 frames
    // checked below.
    QCOMPARE(keyframes[0].Seconds, 0.5);
    QCOMPARE(dialog->Keyframes->item(0)->text(), QString("1. α 90, β 60, D 60: 0.5 s"));
    QCOMPARE(Player()->FrameCount(), 16);

    // Saved and opened again: the same keyframes.
    const SavedPath saved = Player()->Path();
    Player()->SavePathTo(Folder->filePath("lesson.texelvue-path.json"));
    Player()->RemoveKeyframe(0);
    Player()->OpenPathFrom(Folder->filePath("lesson.texelvue-path.json"));
    QVERIFY(Player()->Path() == saved);
    QCOMPARE(dialog->Keyframes->count(), 2);
    dialog->hide();
}

void TestPathPlayer::refusedPathChangesNothing_data()
{
    QTest::addColumn<QByteArray>("window"); // the first keyframe's
    QTest::addColumn<QByteArray>("texture");
    QTest::addColumn<QString>("message");
    const QByteArray good = R"({"x1": -0.1, "x2": 0.1, "y1": -0.1, "y2": 0.1})";
    const QByteArray star = "pattern:star:64";
    QTest::newRow("no width") << QByteArray(R"({"x1": 0.1, "x2": 0.1, "y1": -0.1, "y2": 0.1})") << star
                              << "Not a path file Texelvue can read: keyframe 1: the window has no width (x1 = x2)";
    QTest::newRow("a width beyond a number")
        << QByteArray(R"({"x1": -1e308, "x2": 1e308, "y1": -0.1, "y2": 0.1})") << star
        << "Not a path file Texelvue can read: keyframe 1: the window's width x2 - x1 is beyond the range of a number";
    // Finite, but 600 pixels across 1e-307 are more pixels a unit than a double holds.
    QTest::newRow("too narrow for the view's pixels")
        << QByteArray(R"({"x1": 0, "x2": 1e-307, "y1": -0.1, "y2": 0.1})") << star
        << "The path's keyframe 1 gives no picture: Floating point overflow";
    QTest::newRow("a texture that cannot be loaded")
        << good << QByteArray("missing.bmp") << "The path's texture cannot be loaded: Cannot open file %1/missing.bmp";
}

// A path that is refused leaves the keyframes, the texture, the panel and the
// picture as they were: everything is checked before anything changes.
void TestPathPlayer::refusedPathChangesNothing()
{
    QFETCH(QByteArray, window);
    QFETCH(QByteArray, texture);
    QFETCH(QString, message);
    const QString file = Folder->filePath("refused.texelvue-path.json");
    {
        QFile path(file);
        QVERIFY(path.open(QIODevice::WriteOnly));
        path.write(R"({"format": "texelvue-path", "version": 1, "keyframes": [
            {"view": {"alpha": 30, "beta": 25, "distance": 50, "window": )" + window + R"(, "texture": ")" + texture
                   + R"("}, "seconds": 1},
            {"view": {"alpha": 60, "beta": 25, "distance": 50,
                      "window": {"x1": -0.1, "x2": 0.1, "y1": -0.1, "y2": 0.1}}}]})");
    }
    ShowView(A);
    Player()->AddCurrentView();
    ShowView(B);
    Player()->AddCurrentView();
    ShowView(C);
    const SavedPath keyframes = Player()->Path();
    const Bitmap picture = Draw3D->Image, shownTexture = FormOfTexture->Texture;
    const QString textureFile = FormOfTexture->TextureFile;
    const QString alpha = Control_Panel->EditAlfaView->text(), x1 = Control_Panel->EditX1->text();
    // Nothing may come up in an error box on the way.
    const WhenShown<QMessageBox> errorBox(ErrorBoxName, [](QMessageBox *box) { box->accept(); });

    try {
        Player()->OpenPathFrom(file);
        QFAIL("opened");
    } catch (const TexelError &error) {
        QCOMPARE(QString(error.what()), message.arg(Folder->path()));
    }
    QCOMPARE(errorBox.Fired(), 0);
    QVERIFY(Player()->Path() == keyframes);
    QVERIFY(FormOfTexture->Texture == shownTexture);
    QCOMPARE(FormOfTexture->TextureFile, textureFile);
    QVERIFY(!FormOfTexture->TexturePattern);
    QCOMPARE(Control_Panel->EditAlfaView->text(), alpha);
    QCOMPARE(Control_Panel->EditX1->text(), x1);
    QVERIFY(Draw3D->ShownFigures == C);
    QVERIFY(Draw3D->Image == picture);
}

// A frame is the view at its time, with the settings of the keyframe its
// segment starts at: B's bilinear from B on.
void TestPathPlayer::stepShowsTheViewAtItsTime()
{
    ShowView(A);
    Player()->AddCurrentView();
    ShowView(B);
    // Set before the view is added, because a keyframe takes its sampling from the settings on
    // show. They are reset afterwards, so a later Bilinear can only come from the path.
    Lab->Sampling->SetChoices(Mode(SamplingMode::Bilinear));
    QTRY_VERIFY(!Lab->Sampling->Computing());
    Player()->AddCurrentView();
    Lab->Sampling->SetChoices({});
    Player()->SetSeconds(0, 1);

    Player()->ShowFrame(0);
    QTest::mouseClick(Player()->Dialog->ForwardButton, Qt::LeftButton);
    QCOMPARE(Player()->Frame(), 1);
    // One second at 30 fps gives frames 0 to 30, and frame n stands at n / 30 s. The expected view
    // comes from the same function that the file tests check.
    const SavedView second = ViewOfPathAt(Player()->Path(), 1.0 / 30);
    QTRY_VERIFY(Draw3D->ShownFigures == second.Figures);
    QCOMPARE(Lab->Sampling->Choices().Mode, SamplingMode::Nearest);
    QVERIFY(Control_Panel->EditAlfaView->text().toDouble() > 350); // past A's 350, toward 380

    // From frame 1 a step of 30 would reach 31; it stops at 30, the last one.
    Player()->StepFrames(30);
    QCOMPARE(Player()->Frame(), 30); // the last frame: B
    QCOMPARE(Lab->Sampling->Choices().Mode, SamplingMode::Bilinear);
    QTRY_VERIFY(Draw3D->ShownFigures == B && !Lab->Sampling->Computing());
    // One frame back from B lies in A's segment again, so the sampling has to return to Nearest as
    // well as the figures.
    QTest::mouseClick(Player()->Dialog->BackButton, Qt::LeftButton);
    QCOMPARE(Player()->Frame(), 29);
    QTRY_VERIFY(Draw3D->ShownFigures == ViewOfPathAt(Player()->Path(), 29.0 / 30).Figures);
    QCOMPARE(Lab->Sampling->Choices().Mode, SamplingMode::Nearest);
}

// A path of a test pattern's views plays and exports the pattern, though
// another texture was loaded since; the texture window shows it again.
void TestPathPlayer::playAndExportShowThePathsTexture()
{
    const TestPattern grid{TestPatternKind::Grid, 64};
    const auto back = qScopeGuard([] { FormOfTexture->SetTexture(SelfNamingTexture(64, 32)); });
    FormOfTexture->SetTexture(MakeTestPattern(grid));
    FormOfTexture->TexturePattern = grid;
    ShowView(A);
    Player()->AddCurrentView();
    ShowView(B);
    Player()->AddCurrentView();
    Player()->SetSeconds(0, 0.2);

    FormOfTexture->SetTexture(SelfNamingTexture(64, 32));
    Player()->ShowFrame(0);
    QVERIFY(FormOfTexture->TexturePattern == grid);
    QVERIFY(FormOfTexture->Texture == MakeTestPattern(grid));
    QTRY_VERIFY(Draw3D->ShownFigures == A && !Lab->Sampling->Computing());
    ViewState drawn;
    drawn.SetImageSize(600, 600);
    SetViewParameters(drawn, A);
    drawn.RenderPlane(&FormOfTexture->Texture);
    QVERIFY(Draw3D->Image == drawn.Image);

    FormOfTexture->SetTexture(SelfNamingTexture(64, 32));
    if (VideoExtension().isEmpty())
        return; // this build writes no video
    Player()->ExportVideoTo(Folder->filePath("grid." + VideoExtension()));
    QVERIFY(FormOfTexture->Texture == MakeTestPattern(grid));
    QTRY_VERIFY_WITH_TIMEOUT(!Player()->Exporting(), 60000);
}

auto TestPathPlayer::ShowGridSplit()
{
    const TestPattern grid{TestPatternKind::Grid, 64};
    FormOfTexture->SetTexture(MakeTestPattern(grid));
    FormOfTexture->TexturePattern = grid;
    Lab->Sampling->SetChoices({{SamplingMode::Bilinear, 8, 4}, SamplingMode::Mipmap, false, false});
    ShowView(A);
    return qScopeGuard([this] {
        Lab->Sampling->SetChoices({});
        FormOfTexture->SetTexture(SelfNamingTexture(64, 32));
    });
}

// The frames Export video encodes carry the window's labels (a split's
// divider and side labels, the heat map's caption and scale), and are those
// texelvue-render --path --labels writes, byte for byte.
void TestPathPlayer::exportedFramesAsTheToolDrawsThem()
{
    const auto back = ShowGridSplit();
    Player()->AddCurrentView();
    Lab->Sampling->SetChoices({{SamplingMode::Anisotropic, 8, 4}, std::nullopt, false, true});
    ShowView(B);
    Player()->AddCurrentView();
    Player()->SetSeconds(0, 0.1); // frames 0 to 3
    QCOMPARE(Lab->Sampling->Picture().Divider, 300);
    const QString pathFile = Folder->filePath("lesson.texelvue-path.json");
    Player()->SavePathTo(pathFile);

    const ToolResult run = RunTool({"--path", pathFile, "--frames", "frames", "--labels", "--quiet"}, Folder->path());
    QCOMPARE(run.exitCode, 0);
    for (int frame = 0; frame < 4; ++frame) {
        const QImage tool = QImage(Folder->filePath(QString("frames/%1.png").arg(frame, 6, 10, QChar('0'))))
                                .convertToFormat(QImage::Format_RGB888);
        const Bitmap exported = Player()->ExportFrame(frame);
        QVERIFY2(tool == PictureOfBitmap(exported).convertToFormat(QImage::Format_RGB888),
                 qPrintable(QString("frame %1").arg(frame)));
    }
    // The labels are in the frames: the first differs from its bare picture
    // where the side labels sit, the last where the heat map's caption does.
    for (const int frame : {0, 3}) {
        const SavedView view = ViewOfPathAt(Player()->Path(), PathFrameTime(frame, TPathPlayer::FramesPerSecond));
        ViewState bare;
        bare.SetImageSize(600, 600);
        SetViewParameters(bare, view.Figures);
        MipPyramid pyramid;
        RenderLabPicture(bare, &FormOfTexture->Texture, PictureOf(view.Sampling, 300), pyramid);
        const Bitmap exported = Player()->ExportFrame(frame);
        const int row = frame == 0 ? 600 - 20 : 20;
        QVERIFY(std::memcmp(exported.ScanLine(row), bare.Image.ScanLine(row), 3 * 600) != 0);
    }
}

// "Save figure…" at a slide's size: the split at 1280 x 720 with its labels
// scaled, the same bytes as texelvue-render --view --labels of the view saved.
void TestPathPlayer::figureAsTheToolMakesIt()
{
    const auto back = ShowGridSplit();
    const QString viewFile = Folder->filePath("figure.texelvue.json");
    Lab->Files->SaveViewTo(viewFile);
    const Bitmap figure = Lab->Figures->Figure(1280, 720);
    QCOMPARE(figure.Width(), 1280);
    const ToolResult run =
        RunTool({"--view", viewFile, "--labels", "--size", "1280x720", "--output", "figure.png", "--quiet"},
                Folder->path());
    QCOMPARE(run.exitCode, 0);
    const QImage tool = QImage(Folder->filePath("figure.png")).convertToFormat(QImage::Format_RGB888);
    QVERIFY(tool == PictureOfBitmap(figure).convertToFormat(QImage::Format_RGB888));
    // Labelled: the side labels at the bottom, which the bare picture lacks.
    ViewState bare;
    bare.SetImageSize(1280, 720);
    const YBounds fitted = FittedYBounds(A.X1, A.X2, A.Y1, A.Y2, 1280, 720);
    SetViewParameters(bare, {A.AlfaView, A.BetaView, A.CenterDist, A.X1, A.X2, fitted.Y1, fitted.Y2});
    MipPyramid pyramid;
    LabPicture picture = *Lab->Sampling->DrawnPicture();
    picture.Divider = 640; // 300 of 600
    RenderLabPicture(bare, &FormOfTexture->Texture, picture, pyramid);
    QVERIFY(std::memcmp(bare.Image.ScanLine(0), figure.ScanLine(0), 3 * 600) == 0); // no label up there, left of the divider
    QVERIFY(std::memcmp(bare.Image.ScanLine(700), figure.ScanLine(700), 3 * 1280) != 0);
    QCOMPARE(TFigureSaving::SizeNamed("3840 \u00d7 2160"), std::optional<QSize>(QSize(3840, 2160)));
    QCOMPARE(TFigureSaving::SizeNamed("1920x1080"), std::optional<QSize>(QSize(1920, 1080)));
    QVERIFY(!TFigureSaving::SizeNamed("12 x 1080"));
}

void TestPathPlayer::playsToTheEndAsOneUndoStep()
{
    ShowView(A);
    Player()->AddCurrentView();
    ShowView(C);
    Player()->AddCurrentView();
    // Half a second is frames 0 to 15, played in a quarter of a second at speed 2. The long
    // timeout below only leaves room for slow rendering.
    Player()->SetSeconds(0, 0.5);
    ShowView(B); // the view before the path plays
    Player()->SetSpeed(2);
    QSignalSpy changed(Player(), &TPathPlayer::changed);
    Player()->PlayAction->trigger();
    QVERIFY(Player()->Playing());
    QCOMPARE(Player()->PlayAction->text(), QString("Pause path"));
    QTRY_VERIFY_WITH_TIMEOUT(!Player()->Playing(), 30000);
    QCOMPARE(Player()->Frame(), 15);
    QTRY_VERIFY(Draw3D->ShownFigures == C);
    QVERIFY(changed.size() >= 2);
    // The status line counts frames from 1, Frame() from 0, so frame 15 reads as 16 of 16.
    QVERIFY(Player()->Dialog->Status->text().startsWith("Frame 16 of 16"));
    // The whole playback is one step: Undo goes back to the view before it.
    Lab->History->UndoAction->trigger();
    QTRY_VERIFY(Draw3D->ShownFigures == B);
    Player()->SetSpeed(1);
}

// Supersampled 16 x 16 takes 256 samples a pixel, far longer than a frame's
// 1/60 s at twice the speed: frames whose time passes during a render are
// never shown, and the dialog's status line counts them.
void TestPathPlayer::framesDrawnLateAreSkippedAndShown()
{
    Lab->Sampling->SetChoices(Mode(SamplingMode::Supersampled, 16));
    ShowView(A);
    Player()->AddCurrentView();
    ShowView(C);
    Player()->AddCurrentView();
    Player()->SetSeconds(0, 0.5);
    Player()->SetSpeed(2);
    std::vector<int> shown;
    // The signal may come more than once for the same frame, so a number is noted only when it
    // differs from the one before.
    connect(Player(), &TPathPlayer::changed, this, [&] {
        if (shown.empty() || shown.back() != Player()->Frame())
            shown.push_back(Player()->Frame());
    });
    // A failed check returns early, and the guard still restores the speed, which init does not.
    // Declared after the list, it is destroyed first, so the connection is cut while the list that
    // its lambda writes to still exists.
    const auto reset = qScopeGuard([this] {
        disconnect(Player(), &TPathPlayer::changed, this, nullptr);
        Player()->SetSpeed(1);
    });
    Player()->Play();
    QTRY_VERIFY_WITH_TIMEOUT(!Player()->Playing(), 60000);
    QCOMPARE(shown.front(), 0);
    QCOMPARE(shown.back(), 15);
    QVERIFY(Player()->SkippedFrames() > 0);
    // Each of the 16 frames was either shown or skipped: with 5 noted, 11 must have been counted
    // as skipped. The first and the last are shown however slow the rendering is.
    QCOMPARE(Player()->SkippedFrames(), 16 - int(shown.size()));
    QVERIFY2(Player()->Dialog->Status->text().endsWith(QString("; %1 frames skipped").arg(Player()->SkippedFrames())),
             qPrintable(Player()->Dialog->Status->text()));
    QTRY_VERIFY(!Lab->Sampling->Computing());
}

void TestPathPlayer::exportWritesEveryFrame()
{
    ShowView(A);
    Player()->AddCurrentView();
    ShowView(B);
    Player()->AddCurrentView();
    Player()->SetSeconds(0, 0.4);
    const QString extension = VideoExtension().isEmpty() ? QString("mp4") : VideoExtension();
    const QString file = Folder->filePath("fly." + extension);
    // A keyframe that shows B mirrored: the window would turn over on the way
    // to it, and a frame there would have no width.
    ShowView({20, 15, 80, 0.1, -0.2, -0.15, 0.1});
    Player()->AddCurrentView();
    try {
        Player()->ExportVideoTo(file);
        QFAIL("exported");
    } catch (const TexelError &error) {
        QCOMPARE(QString(error.what()), "The path cannot be exported: keyframes 2 and 3: the window turns over between "
                                        "them (x2 - x1 from 0.3 to -0.3), and where it turns it has no width");
    }
    QVERIFY(!Player()->Exporting());
    Player()->RemoveKeyframe(2);
    if (VideoExtension().isEmpty()) {
        QVERIFY_THROWS_EXCEPTION(TexelError, Player()->ExportVideoTo(file));
        return;
    }
    QSignalSpy ended(Player(), &TPathPlayer::exportEnded);
    Player()->ExportVideoTo(file);
    QVERIFY(Player()->ExportProgress && Player()->ExportProgress->isVisible());
    QVERIFY(ended.wait(60000));
    QCOMPARE(ended.first().first().toBool(), true);
    QVERIFY(!Player()->Exporting());
#if TEXELVUE_TEST_DECODES_VIDEO
    const DecodedVideo video = DecodeVideo(file);
    QVERIFY(video.Read);
    QCOMPARE(video.Width, Draw3D->Image.Width());
    QCOMPARE(video.Height, Draw3D->Image.Height());
    QCOMPARE(video.Rate.num, 30 * video.Rate.den);
    QCOMPARE(video.Frames, 13); // 0.4 s at 30 fps: frames 0 to 12
#endif
}

void TestPathPlayer::cancelledExportLeavesNothing()
{
    if (VideoExtension().isEmpty())
        QSKIP("this build writes no video");
    // The ground truth's 16 x 16 samples: a long export of costly frames.
    Lab->Sampling->SetChoices(Mode(SamplingMode::Supersampled, 16));
    ShowView(A);
    Player()->AddCurrentView();
    ShowView(C);
    Player()->AddCurrentView();
    // 60 s make 1801 frames of 256 samples a pixel, so the export is still far from its end when
    // Cancel is clicked.
    Player()->SetSeconds(0, 60);
    QSignalSpy ended(Player(), &TPathPlayer::exportEnded);
    Player()->ExportVideoTo(Folder->filePath("long." + VideoExtension()));
    QProgressDialog *progress = Player()->ExportProgress;
    // Waiting for progress of at least 1 puts the cancel in the middle of the work, not before it
    // has begun.
    QTRY_VERIFY_WITH_TIMEOUT(progress->value() >= 1, 60000);
    QPushButton *cancel = progress->findChild<QPushButton *>();
    QVERIFY(cancel && cancel->text() == "Cancel");
    QTest::mouseClick(cancel, Qt::LeftButton);
    QVERIFY(ended.wait(60000));
    QCOMPARE(ended.first().first().toBool(), false);
    // Hidden entries are listed too, so a partly written file under another name would also be
    // found.
    QCOMPARE(QDir(Folder->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    Lab->Sampling->SetChoices({});
}

// Presentation mode on a 1279 x 799 screen renders the view at that size; a
// video's sides are even, so the export is 1278 x 798, and the progress
// dialog says why.
void TestPathPlayer::oddPresentationExportsAPixelSmaller()
{
    if (VideoExtension().isEmpty())
        QSKIP("this build writes no video");
    QCOMPARE(Draw3D->screen()->size(), QSize(1279, 799));
    const auto leave = qScopeGuard([this] { Lab->Presenter->Leave(); });
    Lab->Presenter->Enter();
    QTRY_VERIFY(Draw3D->PassComplete && !Lab->Sampling->Computing());
    QCOMPARE(Draw3D->Image.Width(), 1279);
    Player()->AddCurrentView();
    Draw3D->AlfaView += 40;
    Draw3D->RenderPlane();
    QTRY_VERIFY(Draw3D->PassComplete && !Lab->Sampling->Computing());
    Player()->AddCurrentView();
    Player()->SetSeconds(0, 0.2);

    const QString file = Folder->filePath("room." + VideoExtension());
    QSignalSpy ended(Player(), &TPathPlayer::exportEnded);
    Player()->ExportVideoTo(file);
    QCOMPARE(Player()->ExportProgress->labelText(),
             QString("Exporting video at 1278 × 798: a video's width and height are even, and the view is 1279 × 799…"));
    QVERIFY(ended.wait(60000));
    QCOMPARE(ended.first().first().toBool(), true);
#if TEXELVUE_TEST_DECODES_VIDEO
    const DecodedVideo video = DecodeVideo(file);
    QVERIFY(video.Read);
    QCOMPARE(video.Width, 1278);
    QCOMPARE(video.Height, 798);
    QCOMPARE(video.Frames, 7); // 0.2 s at 30 fps: frames 0 to 6
#endif
}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" TEXELVUE_TEST_DATA "/screen-1279x799.json");
    QApplication application(argc, argv);
    PointDefaultTextureAtClosedPort();
    TestPathPlayer test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_path_player.moc"
