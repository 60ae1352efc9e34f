#include "PictureFiles.h"

#include "Bitmap.h"
#include "ErrorBox.h"
#include "Errors.h"

#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QSaveFile>
#include <QWidget>

QImage PictureOfBitmap(const Bitmap &bitmap)
{
    if (bitmap.IsEmpty())
        return {};
    const QImage shared(bitmap.Bits(), bitmap.Width(), bitmap.Height(),
                        static_cast<qsizetype>(bitmap.BytesPerLine()), QImage::Format_BGR888);
    return shared.convertToFormat(QImage::Format_RGB888); // a copy, independent of the bitmap
}

QImage PictureShownBy(QWidget *widget)
{
    QImage shown(widget->size(), QImage::Format_RGB32);
    shown.fill(Qt::white);
    widget->render(&shown, QPoint(), QRegion(), QWidget::DrawChildren);
    return shown.convertToFormat(QImage::Format_RGB888);
}

void WritePicture(const QImage &picture, const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix != "png" && suffix != "bmp")
        throw TexelError("Pictures are saved as .png or .bmp, not '" + path.toStdString() + "'");
    QSaveFile file(path);
    if (picture.isNull() || !file.open(QIODevice::WriteOnly) ||
        !picture.convertToFormat(QImage::Format_RGB888).save(&file, suffix.toLatin1().constData()) ||
        !file.commit())
        throw TexelError("Cannot write file " + path.toStdString());
}

void SavePictureWithDialog(const QImage &picture, QWidget *parent, const QString &title)
{
    RunGuarded([&] {
        if (picture.isNull())
            throw TexelError("There is no picture to save yet");
        const QString png = "PNG image (*.png)";
        const QString bmp = "BMP image (*.bmp)";
        QString filter = png;
        QString path = QFileDialog::getSaveFileName(parent, title, QString(), png + ";;" + bmp, &filter,
                                                    QFileDialog::DontUseNativeDialog);
        if (path.isEmpty())
            return;
        if (QFileInfo(path).suffix().isEmpty())
            path += filter == bmp ? ".bmp" : ".png";
        WritePicture(picture, path);
    });
}

void CopyPicture(const QImage &picture)
{
    if (!picture.isNull())
        QGuiApplication::clipboard()->setImage(picture);
}
