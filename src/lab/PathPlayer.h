#pragma once

#include "Bitmap.h"
#include "MipPyramid.h"
#include "PathFile.h"
#include "ViewState.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include <atomic>
#include <memory>

class QAction;
class QProgressDialog;
class QThread;
class QTimer;
class TControl_Panel;
class TDraw3D;
class TFormOfTexture;
class TLabState;
class TPathDialog;
class TSamplingLab;
class TViewFiles;
class TViewHistory;

// Paths in the view window (see PathFile.h for the file, ViewPath.h for the
// motion): "Add view to path" takes the view on show as the next keyframe;
// "Path…" opens the path dialog (keyframes, seconds, order, open, save, play);
// "Play path" (then "Pause path") plays it in the view window at
// FramesPerSecond, each frame the view at its time with the settings of the
// keyframe its segment starts at, rendered as any view is (the lab's costly
// pictures on the render worker, so that the window never waits). A frame
// whose time comes while the one before is still being rendered is skipped
// and counted. "Export video…" renders the frames on a thread of its own, in
// order, and encodes them (VideoFile.h), with a progress dialog whose Cancel
// leaves no file.
class TPathPlayer : public QObject {
    Q_OBJECT

public:
    TPathPlayer(TDraw3D *view, TFormOfTexture *textureWindow, TControl_Panel *panel, TSamplingLab *sampling,
                TLabState *state, TViewFiles *files, TViewHistory *history);
    ~TPathPlayer() override;

    static constexpr int FramesPerSecond = 30;
    // The speeds offered, times real time.
    static constexpr double Speeds[] = {0.5, 0.75, 1, 1.5, 2};

    const SavedPath &Path() const { return Keyframes; }
    // Adds the view on show, 2 seconds before the next one. Throws TexelError
    // when no view is on show, or when its texture is not the path's.
    void AddCurrentView();
    void MoveKeyframe(int from, int to);
    void RemoveKeyframe(int index);
    // Seconds from keyframe `index` to the next, 0 to MaxPathSeconds in all.
    void SetSeconds(int index, double seconds);
    // Throws TexelError as WritePathFileAt does, or for an empty path.
    void SavePathTo(const QString &file) const;
    // Reads the path and loads its texture; throws TexelError, having changed
    // nothing, for a file that ReadPathFileAt refuses, that asks for a mode
    // this Texelvue lacks, whose texture cannot be loaded, or one of whose
    // keyframes' figures give no pass at the view's size.
    void OpenPathFrom(const QString &file);

    int FrameCount() const;
    int Frame() const { return Current; } // the frame shown or on its way
    bool Playing() const;
    double Speed() const { return PlaySpeed; }
    int SkippedFrames() const { return Skipped; }
    void Play();
    void Pause();
    // Shows the frame `frames` from the current one (clamped to the path), pausing.
    void StepFrames(int frames);
    void SetSpeed(double speed);
    // Shows frame `frame`: the view at frame / FramesPerSecond seconds.
    void ShowFrame(int frame);

    // Starts the export to `file` (see VideoWriter for the name) at the view's
    // size, a pixel less across or down where that is odd (a video's sides
    // are even; the window's y bounds are then fitted to the video's size,
    // and the progress dialog says so); the progress dialog shows how far it
    // has come and cancels it. Throws TexelError before anything starts for
    // an empty path, a keyframe whose figures give no pass, a window that
    // PathWindowFault finds fault with, or a video that cannot be begun.
    void ExportVideoTo(const QString &file);
    bool Exporting() const { return ExportThread != nullptr; }
    // Frame `frame` as Export video encodes it from the path's texture in the
    // texture window: the frame's lab picture at the view's size (even), the
    // split's divider where the window has it, with the labels the window
    // draws over it, scaled for the size (FrameLabels.h).
    Bitmap ExportFrame(int frame) const;
    QProgressDialog *ExportProgress = nullptr; // while exporting

    QAction *AddViewAction = nullptr;
    QAction *PathAction = nullptr;
    QAction *PlayAction = nullptr;
    QAction *ExportAction = nullptr;
    TPathDialog *Dialog = nullptr;

signals:
    // The keyframes, the frame on show or the playback's state changed.
    void changed();
    // An export ended: written, cancelled or failed (the reason in the error box).
    void exportEnded(bool written);

private:
    struct ExportState;
    void Tick();
    // The export's thread: renders and writes the frames, or records why not.
    static void RunExport(ExportState &state);
    static void DrawExportFrame(ViewState &drawn, const ExportState &state, int frame, const Bitmap *texture,
                                MipPyramid &pyramid);
    void EndExport();

    TDraw3D *View;
    TFormOfTexture *TextureWindow;
    TControl_Panel *Panel;
    TSamplingLab *Sampling;
    TLabState *State;
    TViewFiles *Files;
    TViewHistory *History;

    SavedPath Keyframes;
    int Current = 0;          // the frame shown, or asked for and on its way
    unsigned long long Asked = 0; // the view window's pass of that frame
    double PlaySpeed = 1;
    int Skipped = 0;          // frames whose time passed while the one before was rendered
    QTimer *Clock = nullptr;  // two ticks a frame while playing
    QElapsedTimer Played;     // since Play, or since the speed changed
    double PlayedFrom = 0;    // path seconds at that moment

    // The export's thread and what it shares with the GUI thread.
    std::shared_ptr<ExportState> Export;
    QThread *ExportThread = nullptr;
    QTimer *ExportPoll = nullptr;
};
