#include "FrameLabels.h"

#include "LabOverlays.h"
#include "LabText.h"

#include <QFontInfo>
#include <QImage>
#include <QPainter>

#include <algorithm>

QFont FrameLabelFont()
{
    QFont font("DejaVu Sans");
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoSubpixelAntialias | QFont::NoFontMerging));
    return LabelFont(font);
}

double FrameLabelScale(int height, const QFont &font)
{
    // 11 points at 96 dots an inch.
    const double em = font.pointSizeF() * 96 / 72;
    return std::max({1.0, height / 600.0, height / (40 * em)});
}

void DrawFrameLabels(Bitmap &frame, const LabPicture &picture, const LabPictureFacts &facts,
                     const MipPyramid &pyramid, const Bitmap &texture)
{
    const bool plain = picture.Sampling.Mode == SamplingMode::Nearest && !picture.Sampling.Repeat && !picture.Right &&
                       !picture.MipLevels && !picture.Error && picture.Grid.empty();
    if (plain || frame.IsEmpty())
        return;
    // The frame's own rows, blue, green, red.
    QImage image(frame.ScanLine(0), frame.Width(), frame.Height(),
                 frame.Height() > 1 ? frame.ScanLine(1) - frame.ScanLine(0) : 3 * frame.Width(),
                 QImage::Format_BGR888);
    image.setDotsPerMeterX(3780); // 96 dots an inch
    image.setDotsPerMeterY(3780);
    QPainter painter(&image);
    const QFont font = FrameLabelFont();
    painter.setFont(font);
    const double scale = FrameLabelScale(frame.Height(), font);
    painter.scale(scale, scale);
    const QSize area(int(frame.Width() / scale), int(frame.Height() / scale));
    if (!picture.Grid.empty()) {
        PaintGridLabels(painter, picture, facts, scale, area);
        return;
    }
    if (picture.Error)
        PaintHeatScale(painter, picture, facts, area, scale);
    else if (picture.MipLevels)
        PaintMipLegend(painter, picture, pyramid, texture, area);
    if (picture.Right)
        PaintDivider(painter, picture, facts, scale, area);
    else if (!picture.Error) // the heat map's caption names the mode already
        PaintModeLabel(painter, picture, area.height());
}

void RenderLabelledFrame(ViewState &view, const Bitmap *texture, const LabPicture &picture, MipPyramid &pyramid)
{
    const LabPictureFacts facts = RenderLabPicture(view, texture, picture, pyramid);
    static const Bitmap none;
    if (picture.MipLevels && texture)
        pyramid.Build(*texture, picture.Sampling.LinearLight); // the legend's level sizes
    DrawFrameLabels(view.Image, picture, facts, pyramid, texture ? *texture : none);
}
