#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

class Bitmap;
class QWidget;

// A copy of a bitmap's pixels as a 24-bit picture, byte for byte: the same
// red, green and blue in every pixel. Throws "Out of memory" when there is no
// room for the copy.
QImage PictureOfBitmap(const Bitmap &bitmap);

// What a widget shows, drawn anew into a 24-bit picture of the widget's size:
// for an image view, the picture with its overlays. Throws "Out of memory"
// as PictureOfBitmap does.
QImage PictureShownBy(QWidget *widget);

// Throws TexelError "Cannot write file %s: it is the texture in use" when
// `path` is the same file as one of `inUse`, however spelled or linked (see
// SameFile).
void RefuseWritingOver(const QString &path, const QStringList &inUse);

// Writes a picture as PNG or BMP, chosen by the extension (either case), 24
// bits a pixel, completely or not at all (see SaveFileAt), never over a file
// of `inUse` (see RefuseWritingOver). Throws TexelError: "Cannot write file
// %s: <reason>", or for another extension "Pictures are saved as .png or .bmp".
void WritePicture(const QImage &picture, const QString &path, const QStringList &inUse = {});

// Asks for a file name (PNG or BMP) and writes the picture there; failures go
// to the error box. Cancelling writes nothing. For any window's picture menu.
void SavePictureWithDialog(const QImage &picture, QWidget *parent, const QString &title = "Save image",
                           const QStringList &inUse = {});

// Puts the picture on the clipboard.
void CopyPicture(const QImage &picture);
