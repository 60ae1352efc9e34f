#include "FileAccess.h"

#include "FileText.h"
#include "Errors.h"
#include "RowBands.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
namespace fs = std::filesystem;

std::optional<struct stat> StatusOf(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat status;
    if (path.isEmpty() || path.contains(QChar(0)) || ::stat(name.constData(), &status) != 0)
        return std::nullopt;
    return status;
}

// The absolute, canonical path that a file at `path` would have.
fs::path ResolvedPath(const QString &path)
{
    std::error_code error;
    fs::path resolved = fs::absolute(fs::path(QFile::encodeName(path).toStdString()), error);
    if (error)
        resolved = fs::path(QFile::encodeName(path).toStdString());
    // As many links as the system itself follows in one name.
    for (int hops = 0; hops < 40; ++hops) {
        if (!fs::is_symlink(resolved, error) || fs::exists(resolved, error))
            break;
        const fs::path target = fs::read_symlink(resolved, error);
        if (error)
            break;
        resolved = target.is_absolute() ? target : resolved.parent_path() / target;
    }
    const fs::path canonical = fs::weakly_canonical(resolved, error);
    return error ? resolved.lexically_normal() : canonical;
}

// Hands every write on to the file whole: QFile gives a short count, and no
// error, when the disk fills up part of the way through a write; the system's
// reason comes with the next write, which this makes at once. In a watched
// pass that has been stopped (Ctrl+C in texelvue-render) every write fails,
// so that a long encoding ends at its next write.
class WholeWrites : public QIODevice {
public:
    explicit WholeWrites(QFileDevice &file)
        : file_(file)
    {
        open(QIODevice::WriteOnly);
    }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        if (RowBandsStopping())
            return -1;
        for (qint64 done = 0; done < size;) {
            const qint64 written = file_.write(data + done, size - done);
            if (written <= 0)
                return -1;
            done += written;
        }
        return size;
    }

private:
    QFileDevice &file_;
};

// The system's reason for a failed file operation; Qt's "Unknown error" is
// none.
std::string ReasonOf(const QFileDevice &file, const std::string &otherwise)
{
    if (file.error() == QFileDevice::NoError || file.errorString().isEmpty()
        || file.errorString() == QStringLiteral("Unknown error"))
        return otherwise;
    return file.errorString().toStdString();
}
} // namespace

std::string PathForMessage(const QString &path)
{
    return QString(path).replace(QChar(0), QStringLiteral("\\0")).toStdString();
}

void OpenRegularFile(const QString &path, QFile &file)
{
    // QFileInfo would warn about a name holding a NUL character.
    const QString absolute = QDir::cleanPath(QDir::current().absoluteFilePath(path));
    const std::string message = Messages::CannotOpenFile(PathForMessage(absolute));
    const QByteArray name = QFile::encodeName(path);
    struct stat status;
    if (path.contains(QChar(0)) || ::stat(name.constData(), &status) != 0 || !S_ISREG(status.st_mode))
        throw TexelError(message);
    const int descriptor = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        throw TexelError(message);
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)
        || !file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        throw TexelError(message);
    }
}

bool SameFile(const QString &a, const QString &b)
{
    const std::optional<struct stat> first = StatusOf(a), second = StatusOf(b);
    if (first && second)
        return first->st_dev == second->st_dev && first->st_ino == second->st_ino;
    if (a.contains(QChar(0)) || b.contains(QChar(0)))
        return a == b;
    return ResolvedPath(a) == ResolvedPath(b);
}

bool WithinFolder(const QString &path, const QString &folder)
{
    if (path.contains(QChar(0)) || folder.contains(QChar(0)))
        return false;
    const fs::path file = ResolvedPath(path);
    fs::path container = ResolvedPath(folder);
    if (!container.has_filename()) // "frames/"
        container = container.parent_path();
    const auto [left, right] = std::mismatch(container.begin(), container.end(), file.begin(), file.end());
    return left == container.end() && right != file.end();
}

std::optional<QByteArray> ReadBoundedFile(const QString &path, qint64 maxBytes)
{
    QFile file;
    OpenRegularFile(path, file);
    const QByteArray bytes = file.read(maxBytes + 1);
    if (bytes.size() > maxBytes)
        return std::nullopt;
    if (file.error() != QFileDevice::NoError)
        throw TexelError(Messages::CannotOpenFile(QFileInfo(path).absoluteFilePath().toStdString()));
    return bytes;
}

void SaveTextAt(const QString &path, const QByteArray &text)
{
    SaveFileAt(
        path, [&text](QIODevice &file) { return file.write(text) == text.size(); }, Files::Said(Files::tr("the text cannot be written")));
}

void SaveFileAt(const QString &path, const std::function<bool(QIODevice &)> &write, const std::string &writeFailure)
{
    const std::string shown = PathForMessage(path);
    const auto fail = [&shown](const std::string &reason) {
        throw TexelError(Files::Said(Files::tr("Cannot write file %1: %2").arg(QString::fromStdString(shown), QString::fromStdString(reason))));
    };
    if (path.contains(QChar(0)))
        fail(Files::Said(Files::tr("the name holds a NUL character")));
    const std::optional<struct stat> earlier = StatusOf(path);
    if (earlier && S_ISDIR(earlier->st_mode))
        fail(std::strerror(EISDIR));
    if (earlier && !S_ISREG(earlier->st_mode))
        fail(Files::Said(Files::tr("not a regular file")));
    // Unbuffered: Qt's buffer would meet a full disk only when it is flushed
    // on commit, where a write cut short goes unnoticed.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        fail(ReasonOf(file, Files::Said(Files::tr("no temporary file can be made beside it"))));
    WholeWrites device(file);
    if (!write(device)) {
        if (RowBandsStopping()) {
            file.cancelWriting();
            throw RowBandsStopped();
        }
        const std::string reason = ReasonOf(file, writeFailure);
        file.cancelWriting();
        fail(reason);
    }
    if (earlier && ::fchmod(file.handle(), earlier->st_mode & 07777) != 0) {
        const std::string reason = std::strerror(errno);
        file.cancelWriting();
        fail(reason);
    }
    if (!file.commit())
        fail(ReasonOf(file, Files::Said(Files::tr("the temporary file cannot take its name"))));
}
