#pragma once

#include "Bitmap.h"
#include "MipPyramid.h"
#include "SamplingPictures.h"
#include "ViewState.h"

#include <QFont>

// The labels of a lab picture drawn into the picture itself, for a video's
// frames: what the view window draws over it (the heat map's caption and
// scale, the mip levels' legend, a split's divider and side labels, the
// mode's label), scaled for the frame's size as presentation mode scales the
// overlays. The program's Export video and `texelvue-render --path --labels`
// draw their frames through here, so that they give the same bytes.

// The labels' font in frames: the labels' 11 points in a fixed family,
// unhinted, at 96 dots an inch, so that every program draws the same pixels.
QFont FrameLabelFont();

// The labels' scale on a frame `height` pixels high: max(1, height / 600,
// height / (40 em)), em the font's size in pixels.
double FrameLabelScale(int height, const QFont &font);

// Draws the labels of `picture` (its facts and, for the mip levels' legend,
// `pyramid` and `texture`) into `frame`. A plain nearest picture has none.
void DrawFrameLabels(Bitmap &frame, const LabPicture &picture, const LabPictureFacts &facts,
                     const MipPyramid &pyramid, const Bitmap &texture);

// A labelled frame: the lab picture of `picture` over `view` (sized, its
// figures set), then its labels. Throws what RenderLabPicture throws.
void RenderLabelledFrame(ViewState &view, const Bitmap *texture, const LabPicture &picture, MipPyramid &pyramid);
