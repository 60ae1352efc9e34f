/*
 * Chooses the texture folder and seeds it with the bundled texture; the folder is returned even
 * when creating it or copying fails.
 */
#include "TextureFolder.h"

#include "DefaultTexture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

QString ChooseTextureFolder(const QString &programDir, bool programDirWritable, const QString &bundledTexture,
                            const QString &dataDir)
{
    QString folder = programDir;
    if (!programDirWritable) {
        QDir().mkpath(dataDir);
        folder = dataDir;
    }
    // The file name is appended directly, so the separator must be there first.
    if (!folder.endsWith('/'))
        folder += '/';
    const QString texture = folder + DefaultTextureFileName;
    // An existing texture is never overwritten here.
    if (!QFileInfo::exists(texture) && QFileInfo(bundledTexture).isFile())
        QFile::copy(bundledTexture, texture);
    return folder;
}

QString DefaultTextureFolder(const QString &programDir)
{
    const QString bundled =
        QDir::cleanPath(programDir + QStringLiteral(TEXELVUE_DATA_FROM_BIN "/") + DefaultTextureFileName);
    // Writability is read from the folder's permissions, without a trial write.
    return ChooseTextureFolder(programDir, QFileInfo(programDir).isWritable(), bundled,
                               QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}
