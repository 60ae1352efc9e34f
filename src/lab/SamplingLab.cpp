#include "SamplingLab.h"

#include "ErrorBox.h"
#include "HeatLayout.h"
#include "HeatPixel.h"
#include "Graph3d.h"
#include "ImageView.h"
#include "LabOverlays.h"
#include "LabText.h"
#include "ModeGrid.h"
#include "ModeLabels.h"
#include "PictureTexture.h"
#include "PixelInspection.h"
#include "RenderWorker.h"
#include "SamplingMenus.h"
#include "TeachingAids.h"
#include "UnitOfTexture.h"

#include <QCoreApplication>
#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStringList>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr int DividerGrip = 4; // pixels either side of the divider that take hold of it
} // namespace

TSamplingLab::TSamplingLab(TDraw3D *view, TFormOfTexture *textureWindow, TTeachingAids *inspector)
    : QObject(textureWindow)
    , View(view)
    , TextureWindow(textureWindow)
    , Inspector(inspector)
{
    Menus = new TSamplingMenus(View, this);
    connect(Menus, &TSamplingMenus::changed, this, &TSamplingLab::ReadMenu);

    View->ImageView->AddOverlay([this](QPainter &painter) { Paint(painter); });
    View->ImageView->installEventFilter(this);

    AddGridMenu();
    if (inspector) {
        inspector->PictureNote = [this] {
            return DrawnByLab && !Drawn.Grid.empty()
                       ? tr("A grid of modes: each pane is the view in its mode at the pane's size; the "
                            "inspector describes a picture of one view")
                       : QString();
        };
        inspector->AddInspectorLines([this](int column, int row) { return InspectorLines(column, row); });
        connect(inspector, &TTeachingAids::inspectionEnded, this, &TSamplingLab::EndInspection);
    }
    TextureWindow->AddOverlay([this](QPainter &painter) { PaintInspected(painter); });
    connect(View->ImageView, &TImageView::pointerLeft, this, &TSamplingLab::EndInspection);
    connect(View->ImageView, &TImageView::mousePressed, this, &TSamplingLab::EndInspection);
    connect(View, &TDraw3D::rendered, this, &TSamplingLab::EndInspection);
    WireWorker();
    WireGpu();
}

void TSamplingLab::AddGridMenu()
{
    QMenu *menu = View->ContextMenu->addMenu(tr("Grid of modes"));
    GridChoices = new QActionGroup(this);
    const std::pair<const char *, const char *> grids[] = {
        {QT_TR_NOOP("None"), ""},
        {QT_TR_NOOP("1 \u00d7 2: nearest, mipmap"), "nearest,mipmap"},
        {QT_TR_NOOP("1 \u00d7 3: nearest, mipmap, anisotropic 16"), "nearest,mipmap,anisotropic:16"},
        {QT_TR_NOOP("2 \u00d7 2: nearest, mipmap, anisotropic 16, EWA"), "nearest,mipmap,anisotropic:16,ewa"},
    };
    for (const auto &[text, list] : grids) {
        QAction *action = menu->addAction(tr(text));
        action->setObjectName(QString("grid.%1").arg(*list ? QString(list) : QString("none")));
        action->setCheckable(true);
        action->setData(QString(list));
        action->setChecked(!*list);
        GridChoices->addAction(action);
    }
    connect(GridChoices, &QActionGroup::triggered, this, &TSamplingLab::ReadMenu);
}

void TSamplingLab::WireWorker()
{
    Worker = new TRenderWorker(this);
    connect(Worker, &TRenderWorker::passFinished, this, &TSamplingLab::PassFinished);
    // A pass the view window ran itself supersedes the worker's.
    connect(View, &TDraw3D::rendered, this, [this] {
        if (ShowingPass)
            return;
        Worker->Cancel();
        Busy = false;
        ProgressTimer->stop();
        DrawnByLab = false;
        ShownPass = View->PassesAsked;
    });
    ProgressTimer = new QTimer(this);
    ProgressTimer->setInterval(100);
    connect(ProgressTimer, &QTimer::timeout, View->ImageView, qOverload<>(&QWidget::update));
    View->ImageView->AddOverlay([this](QPainter &painter) {
        PaintProgress(painter, ProgressText(), int(View->ImageView->OverlayArea().width()));
    });
}

QAction *TSamplingLab::Action(const QString &objectName) const
{
    return Menus->Action(objectName);
}

SamplingChoices TSamplingLab::Choices() const
{
    return Menus->Choices();
}

QString TSamplingLab::Unoffered(const SamplingChoices &choices) const
{
    return Menus->Unoffered(choices);
}

void TSamplingLab::SetChoices(const SamplingChoices &choices)
{
    Menus->SetChoices(choices);
}

void TSamplingLab::ReadMenu()
{
    const SamplingChoices choices = Choices();
    const bool splitBefore = Shown.Right || GpuShown == GpuPicture::Split;
    GpuShown = Menus->GpuChoice();
    const bool split = choices.Compare || GpuShown == GpuPicture::Split;
    // A split that begins has its divider in the middle.
    Shown = PictureOf(choices, split && !splitBefore ? View->Image.Width() / 2 : Shown.Divider);
    if (GridChoices && GridChoices->checkedAction()) {
        std::string unread;
        Shown.Grid = ParseModeGrid(GridChoices->checkedAction()->data().toString().toStdString(), choices, unread)
                         .value_or(std::vector<SamplingOptions>{});
    }
    const SamplingOptions &sampling = Shown.Sampling;

    // The view window's own render pass draws the nearest picture of the square.
    const bool plain = sampling.Mode == SamplingMode::Nearest && !sampling.Repeat && !Shown.Right && !Shown.MipLevels &&
                       !Shown.Error && GpuShown == GpuPicture::None && Shown.Grid.empty();
    if (plain) {
        View->PassInstead = {};
        View->PassElsewhere = {};
        Worker->Cancel();
        Gpu->Cancel();
        Busy = false;
        ProgressTimer->stop();
    } else {
        // Here only for a view whose geometry fails: it throws with the image white.
        View->PassInstead = [this](const Bitmap *texture) {
            LastFacts = {};
            LastFacts = RenderLabPicture(*View, texture, Shown, Pyramid);
        };
        View->PassElsewhere = [this](const ViewState &view, const Bitmap *texture, unsigned long long pass) {
            if (GpuShown != GpuPicture::None)
                AskGpu(view, texture, pass);
            else
                AskWorker(view, texture, pass);
        };
    }
    Rerender();
}

void TSamplingLab::Rerender()
{
    // Before the first pass there is no view to redraw; Start draws it.
    if (View->PassComplete)
        RunGuarded([this] { View->RenderPlane(); });
    else
        View->ImageView->update();
}

void TSamplingLab::CopyTexture(const Bitmap *texture)
{
    if (texture == nullptr || texture->IsEmpty())
        TextureCopy.reset();
    else if (!TextureCopy || !(*TextureCopy == *texture))
        TextureCopy = std::make_shared<const Bitmap>(*texture);
}

void TSamplingLab::BeginAsking(const Bitmap *texture)
{
    CopyTexture(texture);
    Asked = Shown;
    if (!Busy) {
        Busy = true;
        BusyClock.start();
        ProgressTimer->start();
    }
}

void TSamplingLab::AskWorker(const ViewState &view, const Bitmap *texture, unsigned long long pass)
{
    Gpu->Cancel();
    BeginAsking(texture);
    Worker->Render({view, TextureCopy, Shown, pass});
}

void TSamplingLab::PassFinished(const std::shared_ptr<LabPassResult> &result)
{
    if (result->Number != View->PassesAsked) {
        ShowPassOnTheWay(result);
        return;
    }
    Busy = false;
    ProgressTimer->stop();
    if (!result->Failure.isEmpty()) {
        View->ImageView->update();
        ShowErrorBox(result->Failure);
        return;
    }
    LastFacts = result->Facts;
    Drawn = Asked;
    DrawnByLab = true;
    GpuLast.reset();
    ShownPass = result->Number;
    if (Drawn.MipLevels && TextureCopy)
        Pyramid.Build(*TextureCopy, Drawn.Sampling.LinearLight); // the legend's level sizes
    ShowingPass = true;
    View->ShowPass(std::move(result->View), result->Number);
    ShowingPass = false;
}

void TSamplingLab::ShowPassOnTheWay(const std::shared_ptr<LabPassResult> &result)
{
    // Only while the newest view's picture is awaited, a picture newer than
    // the one on screen and of the window's size: a view passed through.
    if (!Busy || result->Number <= ShownPass || !result->Failure.isEmpty() ||
        result->View.Image.Width() != View->Image.Width() || result->View.Image.Height() != View->Image.Height())
        return;
    LastFacts = result->Facts;
    Drawn = result->Picture;
    DrawnByLab = true;
    ShownPass = result->Number;
    if (Drawn.MipLevels && TextureCopy)
        Pyramid.Build(*TextureCopy, Drawn.Sampling.LinearLight);
    ShowingPass = true;
    View->ShowPassOnTheWay(std::move(result->View));
    ShowingPass = false;
    BusyClock.restart(); // the progress shows again only when pictures stop coming
}

QString TSamplingLab::ProgressText() const
{
    if (!Busy || BusyClock.elapsed() < ProgressDelay)
        return {};
    const TRenderWorker::Progress now = Worker->Now();
    if (now.Number == 0)
        return {};
    // The heat map works out its picture, the ground truth and their
    // coverage band by band, as one part.
    QString part = ModeLabel(Asked.Sampling);
    if (Asked.Error)
        part = tr("Error against ground truth %1\u00d7%1, %2%3")
                   .arg(GroundTruthSamples)
                   .arg(GroundTruthLabel(Asked.Truth))
                   .arg(Asked.Sampling.LinearLight ? tr(", linear light") : "");
    else if (Asked.Right && now.Stage == 1)
        part = ModeLabel(*Asked.Right);
    return QString("%1: %2 %").arg(part).arg(static_cast<int>(100 * now.StageFraction));
}

bool TSamplingLab::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != View->ImageView || (!Shown.Right && GpuShown != GpuPicture::Split))
        return QObject::eventFilter(watched, event);
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    const auto *mouse = static_cast<QMouseEvent *>(event);
    const int x = static_cast<int>(mouse->position().x());
    if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton &&
        std::abs(x - Shown.Divider) <= DividerGrip) {
        DraggingDivider = true;
        return true;
    }
    if (!DraggingDivider) {
        // Show that the divider can be taken.
        View->ImageView->setCursor(std::abs(x - Shown.Divider) <= DividerGrip ? Qt::SplitHCursor : Qt::ArrowCursor);
        return false;
    }
    Shown.Divider = std::clamp(x, 0, View->Image.Width());
    if (type == QEvent::MouseButtonRelease)
        DraggingDivider = false;
    Rerender();
    return true;
}

std::vector<QRect> TSamplingLab::LabelBoxes() const
{
    if (!View->PassComplete || !DrawnByLab || !Drawn.Error)
        return {};
    const QFontMetrics metrics(LabelFont(View->ImageView->font()), View->ImageView);
    const double scale = View->ImageView->OverlayScale();
    return LayOutHeatMap(metrics, Drawn, LastFacts, View->ImageView->OverlayArea().toSize(),
                         qRound(Drawn.Divider / scale))
        .Boxes();
}

void TSamplingLab::Paint(QPainter &painter) const
{
    if (!View->PassComplete || !DrawnByLab)
        return;
    if (GpuLast) {
        PaintGpu(painter);
        return;
    }
    painter.save();
    painter.setFont(LabelFont(painter.font()));
    const QSizeF area = View->ImageView->OverlayArea();
    if (!Drawn.Grid.empty()) {
        PaintGridLabels(painter, Drawn, LastFacts, View->ImageView->OverlayScale(), area.toSize());
        painter.restore();
        return;
    }
    if (Drawn.Error)
        PaintHeatScale(painter, Drawn, LastFacts, area.toSize(), View->ImageView->OverlayScale());
    else if (Drawn.MipLevels)
        PaintMipLegend(painter, Drawn, Pyramid, TextureWindow->Texture, area.toSize());
    if (Drawn.Right)
        PaintDivider(painter, Drawn, LastFacts, View->ImageView->OverlayScale(), area.toSize());
    else if (!Drawn.Error) // the heat map's caption names the mode already
        PaintModeLabel(painter, Drawn, int(area.height()));
    painter.restore();
}

namespace {
// The inspector's line on the level of detail and the figures of the mode's
// footprint: the probes' axis, EWA's ellipse, or the levels alone.
void LevelLines(const PixelInspection &pixel, const SamplingOptions &options, int topLevel, QStringList &lines,
                QString &levelsRead)
{
    const MipLevels &read = pixel.Read;
    QString levels;
    if (read.Coarse != read.Fine)
        levels = QCoreApplication::translate("TSamplingLab", "levels %1 and %2, %3% of level %2").arg(read.Fine).arg(read.Coarse).arg(100 * read.Weight, 0, 'f', 0);
    else if (pixel.Lambda > 0)
        levels = QCoreApplication::translate("TSamplingLab", "level %1, the top").arg(read.Fine);
    else
        levels = QCoreApplication::translate("TSamplingLab", "level 0");
    levelsRead = pixel.ReadsPyramid ? levels : QCoreApplication::translate("TSamplingLab", "level 0");
    const QString bias = UsesLodBias(options.Mode) && options.LodBias != 0
                             ? QCoreApplication::translate("TSamplingLab", ", LOD bias %1 included").arg(BiasText(options.LodBias))
                             : QString();
    const QString lambda = FixedFigure(pixel.Lambda, 3);
    if (pixel.Axis) {
        const double eta = pixel.Axis->Longer / pixel.Axis->Shorter;
        lines << QCoreApplication::translate("TSamplingLab", "Level of detail: \u03bb = %1 (log2 of the longer vector / N, N = %2 along it%3)")
                     .arg(lambda)
                     .arg(pixel.Probes == 1 ? QCoreApplication::translate("TSamplingLab", "1 probe") : QCoreApplication::translate("TSamplingLab", "%1 probes").arg(pixel.Probes))
                     .arg(bias);
        lines << QCoreApplication::translate("TSamplingLab", "Anisotropy: \u03b7 = longer / shorter vector = %1; probes: N = %2")
                     .arg(std::isfinite(eta) ? FixedFigure(eta, 3) : QString("\u221e"))
                     .arg(pixel.Probes < options.MaxAniso ? QString("\u2308\u03b7\u2309 = %1").arg(pixel.Probes)
                                                          : QCoreApplication::translate("TSamplingLab", "%1, the cap").arg(pixel.Probes));
    } else if (pixel.Ellipse) {
        const EwaEllipse &e = *pixel.Ellipse;
        if (!e.Finite)
            levelsRead = QCoreApplication::translate("TSamplingLab", "level %1, the top").arg(topLevel);
        lines << QCoreApplication::translate("TSamplingLab", "Level of detail: \u03bb = %1 (%2%3)").arg(lambda).arg(levels, bias);
        if (e.Finite) {
            const QString capped = e.CappedMinor != e.Minor ? QCoreApplication::translate("TSamplingLab", ", capped at %1: minor axis %2")
                                                                  .arg(options.MaxAniso)
                                                                  .arg(FixedFigure(e.CappedMinor, 3))
                                                            : QCoreApplication::translate("TSamplingLab", ", within the cap %1").arg(options.MaxAniso);
            lines << QCoreApplication::translate("TSamplingLab", "Ellipse: semi-axes %1 and %2 texels, major axis at %3\u00b0")
                         .arg(FixedFigure(e.Major, 3), FixedFigure(e.Minor, 3),
                              FixedFigure(EwaMajorAngle(e) * 180 / std::numbers::pi, 1));
            lines << QCoreApplication::translate("TSamplingLab", "Anisotropy: \u03b7 = major / minor = %1%2").arg(FixedFigure(e.Major / e.Minor, 3), capped);
        } else {
            lines << QCoreApplication::translate("TSamplingLab", "Ellipse: not finite (at the horizon): the top level");
        }
    } else {
        lines << QCoreApplication::translate("TSamplingLab", "Level of detail: \u03bb = %1 (%2%3%4)")
                     .arg(lambda)
                     .arg(levels, options.Mode == SamplingMode::Mipmap ? "" : QCoreApplication::translate("TSamplingLab", "; read by mipmap only"), bias);
    }
}
// The heat map's pixel in words: the mode's colour, the ground truth's and
// the error between them that the heat colour shows.
QStringList HeatLines(const HeatPixel &pixel, const SamplingOptions &options, GroundTruth truth)
{
    const auto rgb = [](const Rgb &colour) {
        return QString("R %1 G %2 B %3").arg(colour.Red).arg(colour.Green).arg(colour.Blue);
    };
    QStringList lines;
    lines << QCoreApplication::translate("TSamplingLab", "Colour in %1: %2").arg(ModeLabel(options), rgb(pixel.Mode));
    lines << QCoreApplication::translate("TSamplingLab", "Ground truth %1×%1, %2: %3")
                 .arg(GroundTruthSamples)
                 .arg(GroundTruthLabel(truth), rgb(pixel.Truth));
    lines << (pixel.Covered ? QCoreApplication::translate("TSamplingLab", "Error: %1, the largest channel difference")
                                  .arg(pixel.Error)
                            : QCoreApplication::translate("TSamplingLab",
                                                          "Error: not counted, neither picture covers the pixel (grey)"));
    return lines;
}
} // namespace

QString TSamplingLab::InspectorLines(int column, int row)
{
    // The texture of the picture on show; its shapes go to the texture
    // window only while that shows it.
    const Bitmap &texture = Inspector ? Inspector->PictureTexture->Texture() : TextureWindow->Texture;
    const bool marks = !Inspector || Inspector->PictureTexture->InTextureWindow();
    ClearInspected();
    // The program's own pass keeps the inspector as it is; a grid's panes
    // have the inspector's note instead.
    if (texture.IsEmpty() || !DrawnByLab || !Drawn.Grid.empty())
        return {};
    const SamplingOptions &options = Drawn.Right && column >= Drawn.Divider ? *Drawn.Right : Drawn.Sampling;
    QStringList lines;
    lines << tr("Sampling: %1").arg(ModeLabel(options));
    if (GpuLast)
        lines << GpuInspectorLine(column, row);
    Pyramid.Build(texture, Drawn.Sampling.LinearLight); // the level sizes; built in the picture's light
    const PixelInspection pixel = InspectPixel(*View, texture, Pyramid, options, column, row, PreimageReach);
    const TexelFootprint &f = pixel.Footprint;
    if (pixel.Tiled)
        lines << tr("Tile: (%1, %2) of the repeated texture, the square being (0, 0)")
                     .arg(QString::number(pixel.TileU, 'f', 0), QString::number(pixel.TileV, 'f', 0));
    if (!f.InFront) {
        lines << tr("Footprint: none, behind the eye");
    } else {
        const auto pair = [](double a, double b) {
            return QString("(%1, %2)").arg(FixedFigure(a, 3), FixedFigure(b, 3));
        };
        lines << tr("Footprint: a column %1, a row %2 texels").arg(pair(f.DuDc, f.DvDc), pair(f.DuDr, f.DvDr));
        LevelLines(pixel, options, Pyramid.TopLevel(), lines, Inspected.Levels);
        if (pixel.Ellipse && pixel.Ellipse->Finite)
            Inspected.Ellipse = pixel.Ellipse;
        Inspected.Centre = {f.U, f.V};
        Inspected.Parallelogram = pixel.Parallelogram;
    }
    if (Drawn.Error)
        lines << HeatLines(InspectHeatPixel(*View, texture, Drawn, Pyramid, column, row), options, Drawn.Truth);
    Inspected.Footprint = pixel.Preimage;
    Inspected.Samples = pixel.Samples;
    lines << (marks ? tr("Samples: %1 (drawn in the texture window)").arg(Inspected.Samples.size())
                    : tr("Samples: %1 (of the texture the picture was drawn with, not the one in the "
                              "texture window)")
                          .arg(Inspected.Samples.size()));
    if (!marks)
        ClearInspected();
    TextureWindow->RefreshOverlays();
    return lines.join('\n');
}

void TSamplingLab::ClearInspected()
{
    Inspected = {};
}

void TSamplingLab::EndInspection()
{
    if (Inspected.IsEmpty())
        return;
    ClearInspected();
    TextureWindow->RefreshOverlays();
}

void TSamplingLab::PaintInspected(QPainter &painter) const
{
    // The shapes while the view footprint is shown.
    const bool shapes = Inspector && Inspector->ShowFootprintAction->isChecked() && Inspected.HasShapes();
    PaintInspectedPixel(painter, Inspected, shapes, TextureWindow->Texture,
                        TextureWindow->ImageView->visibleRegion().boundingRect());
}
