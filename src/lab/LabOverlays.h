#pragma once

#include "Bitmap.h"
#include "MipPyramid.h"
#include "SamplingPictures.h"

#include <QSize>
#include <QString>

class QPainter;

// What the sampling lab draws over the view window's picture, in the
// overlays' units (picture pixels, but in presentation mode), each in the
// labels' font through LabText: the heat map's caption and scale, the mip
// levels' legend, the comparison's divider with both sides' labels, the
// mode's label, and how far a long render has come.

// The heat map's caption with the mean errors, and its scale bar at the
// bottom left of a picture of size `area`, where LayOutHeatMap puts them
// (`scale` the overlays' scale). Captions wrap within the picture.
void PaintHeatScale(QPainter &painter, const LabPicture &picture, const LabPictureFacts &facts, QSize area,
                    double scale);

// The heat map's scale bar alone, with the grey of the pixels no picture
// covers above it, at the bottom left of a picture `height` high.
void PaintHeatBar(QPainter &painter, int height);

// The "Mip levels" caption and one row a level: its colour as the tint shades
// it and its size, from `pyramid` where built, else the texture's.
void PaintMipLegend(QPainter &painter, const LabPicture &picture, const MipPyramid &pyramid, const Bitmap &texture,
                    QSize area);

// The divider of a split picture at its column over `scale` (the overlays'
// scale), with each side's label; in the heat map above the heat scale and
// the line kept off the caption and the scale.
void PaintDivider(QPainter &painter, const LabPicture &picture, const LabPictureFacts &facts, double scale,
                  QSize area);

// The mode of a picture that shows one mode alone, where the split view puts
// its labels.
void PaintModeLabel(QPainter &painter, const LabPicture &picture, int height);

// `text` ("Error against ground truth 16×16: 40 %") in a box at the top right of a
// picture `width` wide; nothing for an empty text.
void PaintProgress(QPainter &painter, const QString &text, int width);

// A grid of modes' labels: each pane's mode and mean error over its top
// edge, the panes' boxes in picture pixels over `scale`.
void PaintGridLabels(QPainter &painter, const LabPicture &picture, const LabPictureFacts &facts, double scale,
                     QSize area);
