#include "FrameFolder.h"

#include "FileText.h"
#include "Errors.h"
#include "FileAccess.h"

#include <QBuffer>
#include <QFile>
#include <QImage>

FrameFolder::FrameFolder(const QString &path)
    : Place(PlaceOfOutputFolder(path)), Staging(Place.StagingTemplate())
{
    if (!Staging.isValid())
        Place.Fail(Staging.errorString().toStdString());
}

void FrameFolder::Write(const QImage &frame, int index)
{
    const QString name = QString("%1.png").arg(index, 6, 10, QChar('0'));
    QString folder = Place.Given; // "frames/" as "frames"
    while (folder.size() > 1 && folder.endsWith('/'))
        folder.chop(1);
    const auto fail = [&](const std::string &reason) {
        throw TexelError(Files::Said(
            Files::tr("Cannot write file %1: %2")
                .arg(QString::fromStdString(PathForMessage(folder + "/" + name)), QString::fromStdString(reason))));
    };
    // Encoded in memory, then written: a failed write is the system's, with
    // its reason, never the encoder's own complaint halfway through.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !frame.save(&buffer, "png"))
        fail(Files::Said(Files::tr("the picture cannot be encoded")));
    // Unbuffered: every write goes to the system as it is made, and a write
    // cut short is followed at once by one that gives the reason.
    QFile file(Staging.filePath(name));
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
        fail(file.errorString().toStdString());
    for (qint64 done = 0; done < bytes.size();) {
        const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0)
            fail(file.errorString().toStdString());
        done += written;
    }
    file.close();
    if (file.error() != QFileDevice::NoError)
        fail(file.errorString().toStdString());
}

void FrameFolder::Finish()
{
    CommitStaged(Place, Staging.path(), 0777);
    Staging.setAutoRemove(false);
}
