#pragma once

#include <QString>

// The folder that the default texture is fetched into and the file dialog
// opens in, with one trailing '/': the program's folder when the program may
// write there (a build folder, an installation of one's own), otherwise
// `dataDir`, the user's data folder, created when missing. When the chosen
// folder has no default texture yet, the bundled one (`bundledTexture`, when
// that file exists) is copied there first, so that a texture is at hand
// without a network; a texture already there is left for the fetch to replace.
QString ChooseTextureFolder(const QString &programDir, bool programDirWritable, const QString &bundledTexture,
                            const QString &dataDir);

// ChooseTextureFolder for the running program: the bundled texture installed
// in the data folder beside the program's (../share/texelvue from bin), and
// the user's data folder of the application (QStandardPaths::AppDataLocation).
QString DefaultTextureFolder(const QString &programDir);
