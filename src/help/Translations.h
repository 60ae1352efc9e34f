#pragma once

#include <QLocale>
#include <QString>

// The folder of the program's installed data (the bundled texture, the
// catalogues, the guide), found from the program's own folder: the same
// relative path in the build tree and in an installation.
QString ProgramDataFolder();

// Where the program's catalogues texelvue_LANG.qm lie.
QString CatalogueFolder();

// Installs the program's catalogue and Qt's own (qtbase) for the first of
// `locale`'s user-interface languages that has one. English, the language the
// texts are written in, ends the search: "en_GB:de" stays English. Returns
// the language installed ("de"), empty when the texts stay as written.
// Needs the application object; the catalogues go with it.
QString InstallTranslations(const QLocale &locale = QLocale::system());

// A message of the core (which has no Qt) in the user's language: a whole
// message of the catalogue ("Floating point overflow"), or one of the core's
// forms with its parts put back ("Unknown picture file extension (.gif)",
// "Cannot open file /x.bmp: No such file or directory"); any other message
// as it came. The GPU side's messages likewise ("No OpenGL context: EGL:
// eglInitialize failed (0x3001)"), their parts that are messages too.
QString TranslatedMessage(const QString &message);
