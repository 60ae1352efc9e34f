#pragma once

#include <QImage>

class QPainter;

// The bundled default texture and the application's icon: four coloured
// quadrants numbered 1 to 4 in reading order (red, green / blue, yellow), a
// grid and a border, and an arrow pointing to the top edge, so that quadrants,
// top and bottom, left and right and any mirroring show at a glance. No fonts
// are involved: the same picture comes out on every machine.
// `size` is the picture's width and height in pixels; 24 bits a pixel.
QImage TeachingPattern(int size);

// Paints the same picture, `size` units a side from (0, 0), on any painter
// (the icon's scalable version goes through this).
void PaintTeachingPattern(QPainter &painter, int size);
