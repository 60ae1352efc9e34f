#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <string>

class QFile;
class QIODevice;

// A path, or a name read from a file, as the messages show it, a NUL
// character shown as "\0": the C library would cut the message there, and
// name another file.
std::string PathForMessage(const QString &path);

// Opens `path` for reading only when it is a regular file, else throws
// TexelError "Cannot open file %s" (the full path). A named pipe would block
// the open until a writer came, a device could give data without end: neither
// is opened for reading at all, and the non-blocking open closes the gap
// between the check and the open. A name holding a NUL character is refused as
// it is.
void OpenRegularFile(const QString &path, QFile &file);

// The bytes of the regular file at `path` (opened as OpenRegularFile opens
// it), read to at most `maxBytes`: none when the file holds more, whatever
// size it claims. Throws TexelError "Cannot open file %s" when it cannot be
// opened or read.
std::optional<QByteArray> ReadBoundedFile(const QString &path, qint64 maxBytes);

// Writes `text` as the whole file at `path`, completely or not at all (see
// SaveFileAt).
void SaveTextAt(const QString &path, const QByteArray &text);

// Whether two paths name the same file: by device and inode where both exist
// (however spelled, through any links); otherwise by the resolved path, the
// canonical form of the existing folders with links followed, a link that
// dangles taken for the file it names.
bool SameFile(const QString &a, const QString &b);

// Whether a file at `path` would be within the folder `folder`, at any depth,
// by their resolved paths (as SameFile resolves a path that does not exist).
bool WithinFolder(const QString &path, const QString &folder);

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
