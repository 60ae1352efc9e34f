#include "OutputPlace.h"

#include "FileText.h"
#include "Errors.h"
#include "FileAccess.h"

#include <QFile>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <dirent.h>
#include <unistd.h>

namespace {
// As many links as the system itself follows in one name.
constexpr int MaxLinks = 40;

QByteArray Encoded(const QString &path)
{
    return QFile::encodeName(path);
}

// The name without the slashes at its end; "/" stays.
QString WithoutTrailingSlashes(QString path)
{
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    return path;
}

// The longest name, in bytes, that a file in `folder` may have.
long NameMax(const QString &folder)
{
    const long most = ::pathconf(Encoded(folder).constData(), _PC_NAME_MAX);
    return most > 0 ? most : NAME_MAX;
}

// The name a link holds, relative to the folder the link is in.
QString LinkTarget(const OutputPlace &place, const QString &link)
{
    QByteArray target(PATH_MAX, '\0');
    const ssize_t length = ::readlink(Encoded(link).constData(), target.data(), std::size_t(target.size()));
    if (length < 0)
        place.Fail(std::strerror(errno));
    target.truncate(length);
    const QString name = WithoutTrailingSlashes(QFile::decodeName(target));
    const qsizetype slash = link.lastIndexOf('/');
    return name.startsWith('/') || slash < 0 ? name : link.left(slash + 1) + name;
}

// Whether the folder holds nothing but "." and "..".
bool IsEmptyFolder(const OutputPlace &place)
{
    const std::unique_ptr<DIR, int (*)(DIR *)> folder(::opendir(Encoded(place.Target()).constData()), ::closedir);
    if (!folder)
        place.Fail(std::strerror(errno));
    while (const dirent *entry = ::readdir(folder.get()))
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            return false;
    return true;
}
} // namespace

QString OutputPlace::Target() const
{
    return (Folder.endsWith('/') ? Folder : Folder + '/') + Name;
}

QString OutputPlace::StagingTemplate() const
{
    const QString hidden = "." + Name + "-XXXXXX";
    const QString folder = Folder.endsWith('/') ? Folder : Folder + '/';
    return folder + (Encoded(hidden).size() <= NameMax(Folder) ? hidden : QStringLiteral(".texelvue-XXXXXX"));
}

void OutputPlace::Fail(const std::string &reason) const
{
    throw TexelError(Files::Said(
        Files::tr("Cannot write file %1: %2").arg(QString::fromStdString(PathForMessage(Given)), QString::fromStdString(reason))));
}

OutputPlace PlaceOfOutput(const QString &path)
{
    OutputPlace place;
    place.Given = path;
    if (path.contains(QChar(0)))
        place.Fail(Files::Said(Files::tr("the name holds a NUL character")));
    if (path.isEmpty())
        place.Fail(std::strerror(ENOENT));
    // The links that the last name is followed through, as many as the
    // system follows; a name that does not exist yet ends them.
    QString name = WithoutTrailingSlashes(path);
    for (int links = 0;; ++links) {
        struct stat status;
        if (::lstat(Encoded(name).constData(), &status) != 0) {
            if (errno != ENOENT)
                place.Fail(std::strerror(errno));
            break;
        }
        if (!S_ISLNK(status.st_mode))
            break;
        if (links == MaxLinks)
            place.Fail(std::strerror(ELOOP));
        name = LinkTarget(place, name);
    }
    const qsizetype slash = name.lastIndexOf('/');
    place.Name = name.mid(slash + 1);
    if (place.Name.isEmpty() || place.Name == "." || place.Name == "..")
        place.Fail(Files::Said(Files::tr("the name ends in \".\", \"..\" or \"/\" rather than a name of its own")));
    // The system's own reading of the folder: links followed, then "..".
    const QString folder = slash < 0 ? QStringLiteral(".") : slash == 0 ? QStringLiteral("/") : name.left(slash);
    const std::unique_ptr<char, void (*)(void *)> real(::realpath(Encoded(folder).constData(), nullptr), std::free);
    if (!real)
        place.Fail(std::strerror(errno));
    place.Folder = QFile::decodeName(real.get());
    struct stat status;
    if (::stat(real.get(), &status) != 0)
        place.Fail(std::strerror(errno));
    if (!S_ISDIR(status.st_mode))
        place.Fail(std::strerror(ENOTDIR));
    if (::lstat(Encoded(place.Target()).constData(), &status) == 0)
        place.Earlier = status;
    else if (errno != ENOENT)
        place.Fail(std::strerror(errno));
    return place;
}

OutputPlace PlaceOfOutputFile(const QString &path)
{
    const OutputPlace place = PlaceOfOutput(path);
    // "v.mp4/" names a folder, as it does to the system.
    if (path.endsWith('/'))
        place.Fail(std::strerror(EISDIR));
    if (!place.Earlier)
        return place;
    if (S_ISDIR(place.Earlier->st_mode))
        place.Fail(std::strerror(EISDIR));
    if (!S_ISREG(place.Earlier->st_mode))
        place.Fail(Files::Said(Files::tr("not a regular file")));
    // The user's own right to the file, as the system grants it (the
    // superuser's included).
    if (::access(Encoded(place.Target()).constData(), W_OK) != 0)
        place.Fail(std::strerror(errno));
    return place;
}

OutputPlace PlaceOfOutputFolder(const QString &path)
{
    const OutputPlace place = PlaceOfOutput(path);
    if (!place.Earlier)
        return place;
    if (!S_ISDIR(place.Earlier->st_mode))
        place.Fail(Files::Said(Files::tr("not a folder")));
    if (::access(Encoded(place.Target()).constData(), W_OK | X_OK) != 0)
        place.Fail(std::strerror(errno));
    if (!IsEmptyFolder(place))
        place.Fail(Files::Said(Files::tr("the folder is not empty")));
    // A folder that another file system is mounted on cannot be renamed over.
    struct stat folder;
    if (::stat(Encoded(place.Folder).constData(), &folder) != 0)
        place.Fail(std::strerror(errno));
    if (folder.st_dev != place.Earlier->st_dev)
        place.Fail(std::strerror(EBUSY));
    return place;
}

void CommitStaged(const OutputPlace &place, const QString &staging, mode_t newMode)
{
    const QByteArray from = Encoded(staging), to = Encoded(place.Target());
    mode_t mode;
    struct stat replaced;
    if (::stat(to.constData(), &replaced) == 0) {
        mode = replaced.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = newMode & ~mask;
    }
    // rename() replaces a file, or an empty folder, in one step: the
    // earlier one stays whole until then, and after a failure.
    if (::chmod(from.constData(), mode) != 0 || ::rename(from.constData(), to.constData()) != 0)
        place.Fail(std::strerror(errno));
}
