#pragma once

#include <QImage>
#include <QString>

class Bitmap;
class QWidget;

// A copy of a bitmap's pixels as a 24-bit picture, byte for byte: the same
// red, green and blue in every pixel.
QImage PictureOfBitmap(const Bitmap &bitmap);

// What a widget shows, drawn anew into a 24-bit picture of the widget's size:
// for an image view, the picture with its overlays.
QImage PictureShownBy(QWidget *widget);

// Writes a picture as PNG or BMP, chosen by the extension (either case), 24
// bits a pixel, completely or not at all. Throws TexelError: "Cannot write
// file %s", or for another extension "Pictures are saved as .png or .bmp".
void WritePicture(const QImage &picture, const QString &path);

// Asks for a file name (PNG or BMP) and writes the picture there; failures go
// to the error box. Cancelling writes nothing. For any window's picture menu.
void SavePictureWithDialog(const QImage &picture, QWidget *parent, const QString &title = "Save image");

// Puts the picture on the clipboard.
void CopyPicture(const QImage &picture);
