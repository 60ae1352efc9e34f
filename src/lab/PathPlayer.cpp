#include "PathPlayer.h"

#include "LabState.h"

#include "ControlPanel.h"
#include "ErrorBox.h"
#include "FrameLabels.h"
#include "Errors.h"
#include "Graph3d.h"
#include "HorizonAid.h"
#include "PathDialog.h"
#include "PathTexture.h"
#include "PictureFiles.h"
#include "RowBands.h"
#include "SamplingLab.h"
#include "SamplingPictures.h"
#include "SaveDialog.h"
#include "TeachingAids.h"
#include "TestPattern.h"
#include "TextureLoader.h"
#include "UnitOfTexture.h"
#include "VideoFile.h"
#include "ViewFiles.h"
#include "ViewHistory.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalBlocker>
#include <QThread>
#include <QTimer>

#include <cmath>
#include <new>

namespace {

// The lab picture of a frame: the frame's sampling choices at the window's divider.
LabPicture PictureOfFrame(const LabPicture &window, const SamplingChoices &choices)
{
    LabPicture picture = PictureOf(choices, window.Divider);
    picture.Grid = window.Grid; // the window's grid of modes, which the keyframes do not hold
    return picture;
}

// Every keyframe's figures must give a pass at the view's size: tried on a
// copy of the view state, so that a refused path leaves the view as it was.
void RefuseKeyframesWithoutPass(const SavedPath &path, const ViewState &view)
{
    ViewState trial = view;
    for (std::size_t index = 0; index < path.Keyframes.size(); ++index) {
        try {
            SetViewParameters(trial, path.Keyframes[index].View.Figures);
            trial.PreparePass();
        } catch (const TexelError &error) {
            throw TexelError(QCoreApplication::translate("TPathPlayer", "The path's keyframe %1 gives no picture: %2")
                                 .arg(index + 1)
                                 .arg(QString::fromStdString(error.what()))
                                 .toStdString());
        }
    }
}
} // namespace

// What the export's thread reads and writes; the GUI thread reads Done and
// sets Watch.Stop while it runs, and reads the rest once it has ended.
struct TPathPlayer::ExportState {
    SavedPath Path;
    Bitmap Texture;
    LabPicture Picture; // the window's, for the divider
    int Width = 0, Height = 0, Frames = 0; // of the video
    bool Fitted = false; // the window's y bounds fitted to a size a pixel below the view's
    std::unique_ptr<VideoWriter> Writer;
    RowBandWatch Watch;
    std::atomic<int> Done{0}; // frames written
    QString Failure;
    bool Written = false;
};

TPathPlayer::TPathPlayer(TDraw3D *view, TFormOfTexture *textureWindow, TControl_Panel *panel, TSamplingLab *sampling,
                         TLabState *state, TViewFiles *files, TViewHistory *history)
    : QObject(view)
    , View(view)
    , TextureWindow(textureWindow)
    , Panel(panel)
    , Sampling(sampling)
    , State(state)
    , Files(files)
    , History(history)
{
    View->ContextMenu->addSeparator();
    AddViewAction = new QAction(tr("Add view to path"), View);
    AddViewAction->setObjectName("path.add");
    PathAction = new QAction(tr("Path…"), View);
    PathAction->setObjectName("path.dialog");
    PlayAction = new QAction(tr("Play path"), View);
    PlayAction->setObjectName("path.play");
    ExportAction = new QAction(tr("Export video…"), View);
    ExportAction->setObjectName("path.export");
    for (QAction *action : {AddViewAction, PathAction, PlayAction, ExportAction}) {
        View->addAction(action);
        View->ContextMenu->addAction(action);
    }
    Clock = new QTimer(this);
    Clock->setTimerType(Qt::PreciseTimer);
    // Two ticks a frame: a tick only a little late on a busy machine then
    // still falls within its frame's time, and no frame is skipped for it.
    Clock->setInterval(1000 / FramesPerSecond / 2);
    connect(Clock, &QTimer::timeout, this, &TPathPlayer::Tick);
    Dialog = new TPathDialog(this, View);

    connect(AddViewAction, &QAction::triggered, this, [this] { RunGuarded([this] { AddCurrentView(); }); });
    connect(PathAction, &QAction::triggered, this, [this] {
        Dialog->show();
        Dialog->raise();
    });
    connect(PlayAction, &QAction::triggered, this, [this] { Playing() ? Pause() : Play(); });
    connect(ExportAction, &QAction::triggered, this, [this] {
        RunGuarded([this] {
            if (Keyframes.Keyframes.empty())
                throw TexelError(tr("The path has no keyframes: add views to it first").toStdString());
            const QString extension = VideoExtension();
            const QString file =
                AskFileToSave(View, tr("Export video"),
                              extension.isEmpty() ? QStringList() : QStringList{tr("Video (*.%1)").arg(extension)},
                              AddingExtension(extension, extension));
            if (!file.isEmpty())
                ExportVideoTo(file);
        });
    });

}

TPathPlayer::~TPathPlayer()
{
    if (ExportThread) {
        Export->Watch.Stop = true;
        ExportThread->wait();
        delete ExportThread;
    }
}

void TPathPlayer::AddCurrentView()
{
    PathKeyframe keyframe{State->Capture(), 2};
    if (!(keyframe.View.Figures.CenterDist > 0))
        throw TexelError(tr("A path cannot reach a view whose distance is not above 0: it moves in log D").toStdString());
    const SavedView &first = Keyframes.Keyframes.empty() ? keyframe.View : Keyframes.Keyframes.front().View;
    if (keyframe.View.Texture != first.Texture || keyframe.View.Pattern != first.Pattern)
        throw TexelError(tr("The view's texture is not the path's: a path shows one texture").toStdString());
    if (int(Keyframes.Keyframes.size()) >= MaxPathKeyframes)
        throw TexelError(tr("A path holds at most %1 keyframes").arg(MaxPathKeyframes).toStdString());
    if (PathDuration(StopsOf(Keyframes)) + (Keyframes.Keyframes.empty() ? 0 : 2) > MaxPathSeconds)
        throw TexelError(tr("A path lasts at most %1 seconds").arg(MaxPathSeconds).toStdString());
    Keyframes.Keyframes.push_back(keyframe);
    emit changed();
}

void TPathPlayer::MoveKeyframe(int from, int to)
{
    auto &keyframes = Keyframes.Keyframes;
    if (from < 0 || to < 0 || from >= int(keyframes.size()) || to >= int(keyframes.size()) || from == to)
        return;
    const PathKeyframe moved = keyframes[std::size_t(from)];
    keyframes.erase(keyframes.begin() + from);
    keyframes.insert(keyframes.begin() + to, moved);
    emit changed();
}

void TPathPlayer::RemoveKeyframe(int index)
{
    if (index < 0 || index >= int(Keyframes.Keyframes.size()))
        return;
    Pause();
    Keyframes.Keyframes.erase(Keyframes.Keyframes.begin() + index);
    Current = std::min(Current, std::max(0, FrameCount() - 1));
    emit changed();
}

void TPathPlayer::SetSeconds(int index, double seconds)
{
    if (index < 0 || index >= int(Keyframes.Keyframes.size()) || !(seconds >= 0))
        return;
    double &kept = Keyframes.Keyframes[std::size_t(index)].Seconds;
    const double others = PathDuration(StopsOf(Keyframes)) - (index + 1 < int(Keyframes.Keyframes.size()) ? kept : 0);
    kept = std::min(seconds, MaxPathSeconds - others);
    Current = std::min(Current, std::max(0, FrameCount() - 1));
    emit changed();
}

void TPathPlayer::SavePathTo(const QString &file) const
{
    RefuseWritingOver(file, Files->FilesInUse());
    WritePathFileAt(Keyframes, file);
}

void TPathPlayer::OpenPathFrom(const QString &file)
{
    // Everything that can refuse the file runs before anything changes.
    SavedPath path = ReadPathFileAt(file);
    for (const PathKeyframe &keyframe : path.Keyframes)
        if (const QString missing = Sampling->Unoffered(keyframe.View.Sampling); !missing.isEmpty())
            throw TexelError(tr("The path asks for %1, which this Texelvue does not have").arg(missing).toStdString());
    RefuseKeyframesWithoutPass(path, *View);
    const SavedView &first = path.Keyframes.front().View;
    Bitmap texture;
    if (first.Pattern) {
        texture = MakeTestPattern(*first.Pattern);
    } else if (!first.Texture.isEmpty()) {
        try {
            texture = LoadTexture(first.Texture);
        } catch (const TexelError &error) {
            throw TexelError(tr("The path's texture cannot be loaded: %1").arg(QString::fromUtf8(error.what())).toStdString());
        }
    }
    Pause();
    Keyframes = std::move(path);
    const SavedView &shown = Keyframes.Keyframes.front().View;
    if (!shown.Texture.isEmpty() || shown.Pattern) {
        TextureWindow->SetTexture(std::move(texture));
        TextureWindow->TextureFile = shown.Texture;
        TextureWindow->TexturePattern = shown.Pattern;
        TextureWindow->show();
        Panel->Start_Button->setEnabled(true);
    }
    ShowFrame(0);
}

int TPathPlayer::FrameCount() const
{
    return Keyframes.Keyframes.empty() ? 0 : PathFrameCount(PathDuration(StopsOf(Keyframes)), FramesPerSecond);
}

bool TPathPlayer::Playing() const
{
    return Clock->isActive();
}

void TPathPlayer::Play()
{
    if (FrameCount() == 0 || Playing())
        return;
    if (Current >= FrameCount() - 1)
        Current = 0;
    Skipped = 0;
    History->HoldSteps(true);
    PlayedFrom = PathFrameTime(Current, FramesPerSecond);
    Played.start();
    Clock->start();
    PlayAction->setText(tr("Pause path"));
    ShowFrame(Current);
}

void TPathPlayer::Pause()
{
    PlayAction->setText(tr("Play path"));
    if (!Playing())
        return;
    Clock->stop();
    History->HoldSteps(false);
    emit changed();
}

void TPathPlayer::StepFrames(int frames)
{
    Pause();
    if (FrameCount() > 0)
        ShowFrame(std::clamp(Current + frames, 0, FrameCount() - 1));
}

void TPathPlayer::SetSpeed(double speed)
{
    if (Playing()) {
        PlayedFrom += Played.restart() / 1000.0 * PlaySpeed;
    }
    PlaySpeed = speed;
    emit changed();
}

void TPathPlayer::ShowFrame(int frame)
{
    if (FrameCount() == 0)
        return;
    Current = std::clamp(frame, 0, FrameCount() - 1);
    const SavedView view = ViewOfPathAt(Keyframes, PathFrameTime(Current, FramesPerSecond));
    RunGuarded([&] {
        try {
            ShowPathTexture(Keyframes, TextureWindow, Panel);
        } catch (...) {
            Pause();
            throw;
        }
        State->Apply(view);
    });
    emit changed();
}

void TPathPlayer::Tick()
{
    const double seconds = PlayedFrom + Played.elapsed() / 1000.0 * PlaySpeed;
    const int last = FrameCount() - 1;
    const int due = std::min(int(std::floor(seconds * FramesPerSecond + 1e-9)), last);
    if (due <= Current)
        return;
    // The frame before is still being drawn: this one's time may pass unseen.
    if (Sampling->Computing())
        return;
    Skipped += due - Current - 1;
    ShowFrame(due);
    if (due == last)
        Pause();
}

void TPathPlayer::ExportVideoTo(const QString &file)
{
    if (ExportThread)
        return;
    if (Keyframes.Keyframes.empty())
        throw TexelError(tr("The path has no keyframes: add views to it first").toStdString());
    if (const QString fault = PathWindowFault(Keyframes); !fault.isEmpty())
        throw TexelError(tr("The path cannot be exported: %1").arg(fault).toStdString());
    RefuseKeyframesWithoutPass(Keyframes, *View);
    RefuseWritingOver(file, Files->FilesInUse());
    Pause();
    ShowPathTexture(Keyframes, TextureWindow, Panel);
    auto state = std::make_shared<ExportState>();
    state->Path = Keyframes;
    state->Texture = TextureWindow->Texture;
    state->Picture = Sampling->Picture();
    // A video's width and height are even (4:2:0 halves both): a view of an
    // odd size, such as a presentation on a 1279 x 799 screen, is exported a
    // pixel smaller, its window fitted to that size.
    const int viewWidth = View->Image.Width(), viewHeight = View->Image.Height();
    state->Width = viewWidth - viewWidth % 2;
    state->Height = viewHeight - viewHeight % 2;
    state->Fitted = state->Width != viewWidth || state->Height != viewHeight;
    state->Frames = FrameCount();
    state->Writer = std::make_unique<VideoWriter>(file, state->Width, state->Height, FramesPerSecond);
    Export = state;

    ExportThread = QThread::create([state] { RunExport(*state); });
    connect(ExportThread, &QThread::finished, this, &TPathPlayer::EndExport, Qt::QueuedConnection);

    const QString label = !state->Fitted ? tr("Exporting video…")
                                         : tr("Exporting video at %1 × %2: a video's width and height are "
                                                   "even, and the view is %3 × %4…")
                                               .arg(state->Width)
                                               .arg(state->Height)
                                               .arg(viewWidth)
                                               .arg(viewHeight);
    ExportProgress = new QProgressDialog(label, tr("Cancel"), 0, state->Frames, View);
    ExportProgress->setObjectName("path.exportProgress");
    ExportProgress->setWindowTitle(tr("Export video"));
    ExportProgress->setAutoClose(false);
    ExportProgress->setAutoReset(false);
    ExportProgress->setMinimumDuration(0);
    ExportProgress->setValue(0);
    connect(ExportProgress, &QProgressDialog::canceled, this, [state] { state->Watch.Stop = true; });
    ExportPoll = new QTimer(this);
    connect(ExportPoll, &QTimer::timeout, this, [this, state] {
        if (ExportProgress)
            ExportProgress->setValue(state->Done);
    });
    ExportPoll->start(100);
    ExportProgress->show();
    ExportThread->start();
}

// Frame `frame` of the export as it is encoded: the lab picture of the
// frame's view at the video's size, with the window's divider, and its labels.
void TPathPlayer::DrawExportFrame(ViewState &drawn, const ExportState &state, int frame, const Bitmap *texture,
                                  MipPyramid &pyramid)
{
    const SavedView view = ViewOfPathAt(state.Path, PathFrameTime(frame, FramesPerSecond));
    // The pass writes every pixel: no fill before it.
    drawn.Image.ResizeForOverwrite(state.Width, state.Height);
    SetViewParameters(drawn, view.Figures);
    if (state.Fitted) {
        const YBounds fitted = FittedYBounds(drawn.X1, drawn.X2, drawn.Y1, drawn.Y2, state.Width, state.Height);
        drawn.Y1 = fitted.Y1;
        drawn.Y2 = fitted.Y2;
    }
    RenderLabelledFrame(drawn, texture, PictureOfFrame(state.Picture, view.Sampling), pyramid);
}

Bitmap TPathPlayer::ExportFrame(int frame) const
{
    ExportState state;
    state.Path = Keyframes;
    state.Picture = Sampling->Picture();
    state.Width = View->Image.Width() - View->Image.Width() % 2;
    state.Height = View->Image.Height() - View->Image.Height() % 2;
    state.Fitted = state.Width != View->Image.Width() || state.Height != View->Image.Height();
    MipPyramid pyramid;
    ViewState drawn;
    const Bitmap &texture = TextureWindow->Texture;
    DrawExportFrame(drawn, state, frame, texture.IsEmpty() ? nullptr : &texture, pyramid);
    return std::move(drawn.Image);
}

void TPathPlayer::RunExport(ExportState &state)
{
    try {
        const RowBandScope watched(state.Watch);
        MipPyramid pyramid;
        const Bitmap *texture = state.Texture.IsEmpty() ? nullptr : &state.Texture;
        const std::vector<PathStop> stops = StopsOf(state.Path);
        for (int frame = 0; frame < state.Frames; ++frame) {
            if (state.Watch.Stop)
                throw RowBandsStopped();
            const double time = PathFrameTime(frame, FramesPerSecond);
            ViewState drawn;
            try {
                DrawExportFrame(drawn, state, frame, texture, pyramid);
            } catch (const TexelError &error) {
                const int segment = PlaceOnPath(stops, time).Segment;
                throw TexelError(tr("Frame %1 of %2 (%3 s, from keyframe %4) gives no picture: %5")
                                     .arg(frame + 1)
                                     .arg(state.Frames)
                                     .arg(time, 0, 'f', 2)
                                     .arg(segment + 1)
                                     .arg(QString::fromStdString(error.what()))
                                     .toStdString());
            }
            state.Writer->Write(drawn.Image);
            state.Done = frame + 1;
        }
        if (state.Watch.Stop)
            throw RowBandsStopped();
        state.Writer->Finish();
        state.Written = true;
    } catch (const TexelError &error) {
        state.Failure = QString::fromStdString(error.what());
    } catch (const RowBandsStopped &) {
    } catch (const std::bad_alloc &) {
        state.Failure = Messages::OutOfMemory;
    }
    state.Writer.reset(); // an unfinished video's temporary file goes with it
}

void TPathPlayer::EndExport()
{
    ExportThread->wait();
    delete ExportThread;
    ExportThread = nullptr;
    delete ExportPoll;
    ExportPoll = nullptr;
    ExportProgress->hide();
    ExportProgress->deleteLater();
    ExportProgress = nullptr;
    const std::shared_ptr<ExportState> state = std::move(Export);
    if (!state->Failure.isEmpty())
        ShowErrorBox(state->Failure);
    emit exportEnded(state->Written);
}
