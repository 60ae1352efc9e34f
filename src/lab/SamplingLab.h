#pragma once

#include "GpuWorker.h"
#include "InspectedShapes.h"
#include "MipPyramid.h"
#include "SamplingPictures.h"
#include "ViewFile.h"

#include <QElapsedTimer>
#include <QObject>
#include <QRect>
#include <QString>

#include <memory>
#include <vector>

class QAction;
class QActionGroup;
class QPainter;
class QTimer;
class TGpuWorker;
class TRenderWorker;
struct GpuPassResult;
struct LabPassResult;
class TDraw3D;
class TFormOfTexture;
class TSamplingMenus;
class TTeachingAids;

// The sampling lab in the view window: the way each pixel takes its colour
// from the texture, and the pictures that explain the difference.
// - "Sampling" in the view window's context menu (TSamplingMenus): the eight
//   modes (keys 1 to 8), the supersamples, the max anisotropy (the
//   anisotropic probes' and EWA's cap) and the LOD bias (-4 to 4 in
//   quarter levels; keys [ and ] step it). "Linear light" averages in
//   linear light on both sides of a comparison and in the ground truth; the
//   captions then say so.
//   "Repeat the texture over the plane" (off at start) tiles the whole plane
//   with the texture, in every mode and on both sides of a split; the
//   captions then say "repeat".
// - "Compare with…": the picture split at a vertical divider, the chosen mode
//   on the left and another on the right; drag the divider with the left button.
// - "Mip levels": drawn pixels tinted by their mipmap level, with a legend.
// - "Grid of modes": 1 x 2, 1 x 3 or 2 x 2 panes of the view, each in its
//   mode at its pane's size (ModeGrid.h), labelled with its mean error.
// - "Error against ground truth": each pixel's error against supersampled
//   16 x 16 as a heat map, with its scale and the mean error.
// - "Compare with… › GPU (OpenGL)": the definition left of the divider and
//   the machine's OpenGL right of it, drawing the same mode with its own
//   filter; "GPU against the definition": the heat map of OpenGL's picture
//   against the definition's. The caption names the renderer and version
//   that the driver reports; the inspector gives both colours of the pixel.
// - The inspector, once a mode other than nearest or a picture is chosen: its
//   tooltip gains the pixel's footprint vectors and level of detail for the
//   chosen mode (for a split view, the side the pixel is on), and the texture window shows the pixel's
//   footprint (the quadrilateral of its four corners' hit points) and the
//   places the mode reads for it.
// With nearest and no picture chosen the view window runs its own render pass.
// Every other picture is rendered off the GUI thread by a worker: the window
// keeps the last finished picture, with the captions and inspector lines that
// belong to it, until a newer one is complete: the newest view's, or during
// a long drag one of a view passed through (see TRenderWorker); a render
// that has run for a while with no picture coming shows how far it has come. The captions and legends are
// LabOverlays', the texture window's shapes InspectedShapes', the
// inspector's figures the core's InspectPixel.
class TSamplingLab : public QObject {
    Q_OBJECT

public:
    TSamplingLab(TDraw3D *view, TFormOfTexture *textureWindow, TTeachingAids *inspector);

    // The picture the view window shows, as the menu sets it.
    const LabPicture &Picture() const { return Shown; }
    // The lab picture on screen, as it was asked for; none while the view
    // window's own pass drew it.
    const LabPicture *DrawnPicture() const { return DrawnByLab ? &Drawn : nullptr; }
    // True from a view's asking until its picture is on screen.
    bool Computing() const { return Busy; }
    // While computing for longer than ProgressDelay: what and how far
    // ("Error against ground truth 16×16: 40 %"); otherwise empty.
    QString ProgressText() const;
    static constexpr int ProgressDelay = 150; // ms

    TRenderWorker *Worker = nullptr; // renders the lab's pictures off the GUI thread
    TGpuWorker *Gpu = nullptr;       // renders the GPU pictures through OpenGL, off the GUI thread too
    // The GPU picture on screen, none for the others; its caption ("GPU
    // (OpenGL): llvmpipe (LLVM 15.0.6, 256 bits)\nOpenGL ES 3.2 Mesa 22.3.6",
    // the renderer and the version the driver reports).
    GpuPicture DrawnGpuPicture() const { return DrawnByLab && GpuLast ? GpuLast->Asked.Picture : GpuPicture::None; }
    QString GpuCaption() const;
    // What the last lab picture reported (the mean error).
    const LabPictureFacts &Facts() const { return LastFacts; }

    // The menus' choices, read from the checked items' values.
    SamplingChoices Choices() const;
    // Checks the items of `choices` and renders once, when they change the
    // choices; the menus must offer them (see Unoffered).
    void SetChoices(const SamplingChoices &choices);
    // Puts the comparison's divider at `column` for the next render, which it
    // does not ask for itself.
    void MoveDivider(int column) { Shown.Divider = column; }

    // What of `choices` the menus do not offer, as "the supersamples '5'"
    // (they offer the caps 1, 2, 4, 8 and 16, samples 1, 2, 3, 4, 8 and 16); empty
    // when they offer it all.
    QString Unoffered(const SamplingChoices &choices) const;

    // The menu's actions by object name ("sampling.bilinear",
    // "supersampled.samples.4", "ewa.maxaniso.8" (the max anisotropy),
    // "lodbias.-0.25", "lodbias.up", "lodbias.down", "linearlight", "compare.none", "compare.mipmap", "overlay.miplevels",
    // "overlay.error"), for finding an item; what an item stands for is its value.
    QAction *Action(const QString &objectName) const;

    // The inspector's lines for pixel (column, row) in the chosen mode; also
    // marks the pixel's footprint and samples in the texture window. Empty
    // while the view window runs its own pass.
    QString InspectorLines(int column, int row);

    // The boxes the lab's captions and legends take over the picture on
    // show, in the overlays' units (the heat map's); others keep clear of them.
    std::vector<QRect> LabelBoxes() const;

    // What the texture window shows of the inspected pixel.
    InspectedPixel Inspected;
    // The far points of a preimage cut at the horizon lie this many texels out
    // along its rays: beyond any texture, so that only the drawing's box cuts it.
    static constexpr double PreimageReach = 1e9;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ReadMenu();
    void Rerender();
    void AskWorker(const ViewState &view, const Bitmap *texture, unsigned long long pass);
    void PassFinished(const std::shared_ptr<LabPassResult> &result);
    void AskGpu(const ViewState &view, const Bitmap *texture, unsigned long long pass);
    void GpuPassFinished(const std::shared_ptr<GpuPassResult> &result);
    void CopyTexture(const Bitmap *texture);
    // The texture copied for the pass, the picture asked for, the progress begun.
    void BeginAsking(const Bitmap *texture);
    void WireGpu();
    void PaintGpu(QPainter &painter) const;
    QString GpuInspectorLine(int column, int row) const;
    void ShowPassOnTheWay(const std::shared_ptr<LabPassResult> &result);
    void Paint(QPainter &painter) const;
    void PaintInspected(QPainter &painter) const;
    void ClearInspected();
    void EndInspection();
    void WireWorker();
    void AddGridMenu();

    TDraw3D *View;
    TFormOfTexture *TextureWindow;
    TTeachingAids *Inspector; // may be null
    LabPicture Shown;
    LabPictureFacts LastFacts;
    LabPicture Drawn;         // the picture on screen as it was asked for
    bool DrawnByLab = false;  // false: the view window's own pass drew what is on screen
    LabPicture Asked;         // the picture of the newest pass asked of the worker
    bool Busy = false;
    bool ShowingPass = false; // the worker's picture is going on screen
    unsigned long long ShownPass = 0; // the view window's pass whose picture is on screen
    QElapsedTimer BusyClock;  // since the picture on screen went out of date
    QTimer *ProgressTimer = nullptr;
    std::shared_ptr<const Bitmap> TextureCopy; // the worker's copy of the texture
    MipPyramid Pyramid; // built from the texture once, rebuilt when it changes
    TSamplingMenus *Menus = nullptr;
    QActionGroup *GridChoices = nullptr; // "Grid of modes": each item's data the modes' list, empty for none
    bool DraggingDivider = false;
    GpuPicture GpuShown = GpuPicture::None;   // as the menu sets it
    std::shared_ptr<GpuPassResult> GpuLast;   // the GPU picture on screen; null for the others
};
