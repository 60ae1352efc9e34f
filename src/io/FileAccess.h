#pragma once

#include <QString>

#include <functional>
#include <string>

class QFile;
class QIODevice;

// A path as the messages name it, a NUL character shown as "\0": the C
// library would cut the name there, and name another file.
std::string PathForMessage(const QString &path);

// Opens `path` for reading only when it is a regular file, else throws
// TexelError "Cannot open file %s" (the full path). A named pipe would block
// the open until a writer came, a device could give data without end: neither
// is opened for reading at all, and the non-blocking open closes the gap
// between the check and the open. A name holding a NUL character is refused as
// it is.
void OpenRegularFile(const QString &path, QFile &file);

// Whether two paths name the same file: by device and inode where both exist
// (however spelled, through any links); otherwise by the resolved path, the
// canonical form of the existing folders with links followed, a link that
// dangles taken for the file it names.
bool SameFile(const QString &a, const QString &b);

// Writes a file through a temporary file beside `path`, renamed over it only
// once `write` has written everything and the data is on disk: a failure
// leaves the earlier file whole and no temporary file behind. A replaced file
// keeps all its permission bits (Qt's own copy of them leaves out the
// set-user-ID, set-group-ID and sticky bits). `write` returns false when it
// cannot write its data; every write it makes is written whole or fails.
// Throws TexelError "Cannot write file %s: <reason>": the system's reason
// ("No space left on device"), or `writeFailure` when `write` gave up
// without one. Only a regular file is replaced: a folder, a named pipe or a
// device is refused ("Is a directory", "not a regular file"). In a watched
// pass that is stopped (RowBandsStopping) the writes fail and SaveFileAt
// throws RowBandsStopped, leaving the earlier file as it was.
void SaveFileAt(const QString &path, const std::function<bool(QIODevice &)> &write,
                const std::string &writeFailure);
