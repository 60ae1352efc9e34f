// The sampling lab's GPU pictures: asking the GPU worker, showing its
// picture, its captions and the inspector's line on both colours.
#include "SamplingLab.h"

#include "ErrorBox.h"
#include "Graph3d.h"
#include "ImageView.h"
#include "LabOverlays.h"
#include "LabText.h"
#include "ModeLabels.h"
#include "RenderWorker.h"
#include "SamplingMenus.h"
#include "Translations.h"

#include <QCoreApplication>
#include <QLocale>
#include <QPainter>
#include <QTimer>

void TSamplingLab::WireGpu()
{
    Gpu = new TGpuWorker(this);
    connect(Gpu, &TGpuWorker::opened, this, [this] {
        Menus->SetGpuAvailable(Gpu->Available(), Gpu->Failure());
        // A choice made before OpenGL answered now takes effect.
        if (Menus->GpuChoice() != GpuShown)
            ReadMenu();
    });
    connect(Gpu, &TGpuWorker::passFinished, this, &TSamplingLab::GpuPassFinished);
    Gpu->start();
    connect(View, &TDraw3D::rendered, this, [this] {
        if (!ShowingPass)
            Gpu->Cancel();
    });
}

QString TSamplingLab::GpuCaption() const
{
    return TSamplingMenus::tr(TSamplingMenus::GpuItemText) + ": " + Gpu->Caption();
}

void TSamplingLab::AskGpu(const ViewState &view, const Bitmap *texture, unsigned long long pass)
{
    Worker->Cancel();
    BeginAsking(texture);
    Gpu->Render({view, TextureCopy, Shown.Sampling, GpuShown, Shown.Divider, pass});
}

void TSamplingLab::GpuPassFinished(const std::shared_ptr<GpuPassResult> &result)
{
    if (result->Asked.Number != View->PassesAsked || GpuShown == GpuPicture::None)
        return; // a newer view, or another picture, is on its way
    Busy = false;
    ProgressTimer->stop();
    if (!result->Failure.isEmpty()) {
        View->ImageView->update();
        ShowErrorBox(result->Failure);
        return;
    }
    LastFacts = result->Agreement.Facts;
    Drawn = Asked;
    DrawnByLab = true;
    GpuLast = result;
    ShowingPass = true;
    View->ShowPass(std::move(result->View), result->Asked.Number);
    ShowingPass = false;
}

namespace {
// "318,521 of 318,525 covered pixels as the definition draws them (99.999 %)".
QString AgreementText(const GpuAgreement &agreement)
{
    const long long counted = agreement.Same + agreement.Differing;
    return QCoreApplication::translate("TSamplingLab", "%1 of %2 covered pixels as the definition draws them (%3 %)")
        .arg(QLocale::c().toString(agreement.Same), QLocale::c().toString(counted),
             FixedFigure(counted ? 100.0 * double(agreement.Same) / double(counted) : 100.0, 3));
}
} // namespace

void TSamplingLab::PaintGpu(QPainter &painter) const
{
    painter.save();
    painter.setFont(LabelFont(painter.font()));
    const QSizeF area = View->ImageView->OverlayArea();
    const GpuAgreement &agreement = GpuLast->Agreement;
    const QString mode = ModeLabel(Drawn.Sampling);
    if (GpuLast->Asked.Picture == GpuPicture::Verdict) {
        const GlJudgement &j = GpuLast->Judgement;
        const QLocale c = QLocale::c();
        DrawCaption(painter, {8, 6},
                    tr("%1\n%2 within what OpenGL and Vulkan allow:\n%3 exact, %4 allowed (light blue), "
                       "%5 outside (red) of %6 pixels")
                        .arg(GpuCaption(), mode, c.toString(j.Exact), c.toString(j.Allowed), c.toString(j.Outside),
                             c.toString(j.Exact + j.Allowed + j.Outside)),
                    int(area.width()) - 16);
    } else if (GpuLast->Asked.Picture == GpuPicture::HeatMap) {
        DrawCaption(painter, {8, 6},
                    tr("%1\nagainst the definition of %2:\n%3, mean difference %4 of 255 (largest %5)\n"
                       "Difference: a pixel's largest channel difference")
                        .arg(GpuCaption(), mode, AgreementText(agreement),
                             FixedFigure(agreement.Facts.MeanError, 2))
                        .arg(agreement.Facts.LargestError),
                    int(area.width()) - 16);
        PaintHeatBar(painter, int(area.height()));
    } else {
        DrawCaption(painter, {8, 6}, GpuCaption() + "\n" + mode + ": " + AgreementText(agreement),
                    int(area.width()) - 16);
        const double scale = View->ImageView->OverlayScale();
        const int x = qRound(GpuLast->Asked.Divider / scale), height = int(area.height());
        painter.setPen(QPen(Qt::white, 3));
        painter.drawLine(x, 0, x, height);
        painter.setPen(QPen(Qt::black, 1));
        painter.drawLine(x, 0, x, height);
        const int y = height - LineHeight(painter) - 6;
        const QString left = tr("Definition \u25c0"), right = tr("\u25b6 GPU (OpenGL)");
        DrawCaption(painter, {x - painter.fontMetrics().horizontalAdvance(left) - 10, y}, left);
        DrawCaption(painter, {x + 10, y}, right);
    }
    painter.restore();
}

QString TSamplingLab::GpuInspectorLine(int column, int row) const
{
    const Bitmap &definition = GpuLast->Definition, &gpu = GpuLast->Gpu;
    if (column < 0 || row < 0 || column >= gpu.Width() || row >= gpu.Height())
        return {};
    const auto colour = [column, row](const Bitmap &picture) {
        const std::uint8_t *p = picture.ScanLine(row) + 3 * column;
        return tr("(red %1, green %2, blue %3)").arg(p[2]).arg(p[1]).arg(p[0]);
    };
    const int difference = PixelError(definition.ScanLine(row) + 3 * column, gpu.ScanLine(row) + 3 * column);
    QString line = tr("Definition %1, GPU (OpenGL) %2: %3")
                       .arg(colour(definition), colour(gpu),
                            difference == 0 ? tr("the same") : tr("differing by %1").arg(difference));
    const GlJudgement &judgement = GpuLast->Judgement;
    if (GpuLast->Asked.Picture == GpuPicture::Verdict && !judgement.Verdicts.empty()) {
        const std::size_t at = std::size_t(row) * gpu.Width() + column;
        const GlVerdict verdict = judgement.Verdicts[at];
        const QString broken = TranslatedMessage(QString::fromStdString(GlBreakName(judgement.Breaks[at])));
        line += "\n" + tr("Within the specifications: ");
        line += verdict == GlVerdict::Exact     ? tr("exact")
                : verdict == GlVerdict::Allowed ? tr("allowed")
                : verdict == GlVerdict::Outside ? tr("outside, breaking %1").arg(broken)
                                                : tr("not counted (off the square)");
    }
    return line;
}
