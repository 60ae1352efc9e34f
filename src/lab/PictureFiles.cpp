#include "PictureFiles.h"

#include "Bitmap.h"
#include "ErrorBox.h"
#include "Errors.h"
#include "FileAccess.h"
#include "SaveDialog.h"

#include <QCoreApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QWidget>

QImage PictureOfBitmap(const Bitmap &bitmap)
{
    if (bitmap.IsEmpty())
        return {};
    const QImage shared(bitmap.Bits(), bitmap.Width(), bitmap.Height(),
                        static_cast<qsizetype>(bitmap.BytesPerLine()), QImage::Format_BGR888);
    QImage copy = shared.convertToFormat(QImage::Format_RGB888); // independent of the bitmap
    if (copy.isNull())
        throw TexelError(Messages::OutOfMemory);
    return copy;
}

QImage PictureShownBy(QWidget *widget)
{
    QImage shown(widget->size(), QImage::Format_RGB32);
    if (shown.isNull() && !widget->size().isEmpty())
        throw TexelError(Messages::OutOfMemory);
    shown.fill(Qt::white);
    widget->render(&shown, QPoint(), QRegion(), QWidget::DrawChildren);
    QImage picture = shown.convertToFormat(QImage::Format_RGB888);
    if (picture.isNull() && !shown.isNull())
        throw TexelError(Messages::OutOfMemory);
    return picture;
}

void RefuseWritingOver(const QString &path, const QStringList &inUse)
{
    for (const QString &file : inUse)
        if (SameFile(path, file))
            throw TexelError(QCoreApplication::translate("PictureFiles", "Cannot write file %1: it is the texture in use").arg(QString::fromStdString(PathForMessage(path))).toStdString());
}

void WritePicture(const QImage &picture, const QString &path, const QStringList &inUse)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix != "png" && suffix != "bmp")
        throw TexelError(QCoreApplication::translate("PictureFiles", "Pictures are saved as .png or .bmp, not '%1'").arg(QString::fromStdString(PathForMessage(path))).toStdString());
    RefuseWritingOver(path, inUse);
    if (picture.isNull())
        throw TexelError(QCoreApplication::translate("PictureFiles", "Cannot write file %1: there is no picture").arg(QString::fromStdString(PathForMessage(path))).toStdString());
    const QImage rows = picture.convertToFormat(QImage::Format_RGB888);
    if (rows.isNull())
        throw TexelError(Messages::OutOfMemory);
    SaveFileAt(
        path, [&](QIODevice &file) { return rows.save(&file, suffix.toLatin1().constData()); },
        QCoreApplication::translate("PictureFiles", "the picture cannot be encoded").toStdString());
}

void SavePictureWithDialog(const QImage &picture, QWidget *parent, const QString &title, const QStringList &inUse)
{
    RunGuarded([&] {
        if (picture.isNull())
            throw TexelError(QCoreApplication::translate("PictureFiles", "There is no picture to save yet").toStdString());
        const QString png = QCoreApplication::translate("PictureFiles", "PNG image (*.png)");
        const QString bmp = QCoreApplication::translate("PictureFiles", "BMP image (*.bmp)");
        const QString path = AskFileToSave(parent, title, {png, bmp}, [bmp](const QString &typed, const QString &filter) {
            return QFileInfo(typed).suffix().isEmpty() ? typed + (filter == bmp ? ".bmp" : ".png") : typed;
        });
        if (!path.isEmpty())
            WritePicture(picture, path, inUse);
    });
}

void CopyPicture(const QImage &picture)
{
    if (!picture.isNull())
        QGuiApplication::clipboard()->setImage(picture);
}
