#include "DefaultTexture.h"

#include "Errors.h"
#include "TextureLoader.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QUrl>
#include <QtEndian>

#include <algorithm>
#include <cstdio>

#include <sys/stat.h>

QString DefaultTextureUrl()
{
    const QString fromEnvironment = qEnvironmentVariable("TEXELVUE_TEXTURE_URL");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QStringLiteral(TEXELVUE_TEXTURE_URL_DEFAULT);
}

bool IsWholeDefaultTexture(const QByteArray &body, qint64 decodeLimitMs)
{
    // The file header's size field (bytes 2 to 5), when it is set, is the
    // length of the whole file: a body that ends before it was cut short.
    constexpr qsizetype FileHeaderSize = 14;
    if (body.size() < FileHeaderSize || !body.startsWith("BM"))
        return false;
    const quint32 statedSize = qFromLittleEndian<quint32>(body.constData() + 2);
    if (statedSize > body.size())
        return false;
    try {
        if (decodeLimitMs <= 0 || DecodeTexture(body, DefaultTextureFileName, MaxTextureTexels, decodeLimitMs).IsEmpty())
            return false;
    } catch (const TexelError &) {
        return false;
    }
    return true;
}

namespace {
// The destination's new contents, through a temporary file beside it that
// replaces it only once everything is written. Only a regular file of the
// default texture's name, or no file, is replaced; the rename replaces the
// name itself (a link put there meanwhile, not what it points to). A new file
// may be read by all, as the bundled texture; a replaced one keeps its mode.
bool ReplaceDestination(const QString &destination, const QByteArray &body)
{
    if (QFileInfo(destination).fileName() != QLatin1String(DefaultTextureFileName))
        return false;
    const QByteArray name = QFile::encodeName(destination);
    struct stat earlier;
    const bool exists = ::lstat(name.constData(), &earlier) == 0;
    if (exists && !S_ISREG(earlier.st_mode))
        return false;
    QTemporaryFile file(destination + QStringLiteral(".XXXXXX"));
    if (!file.open() || ::fchmod(file.handle(), exists ? earlier.st_mode & 07777 : 0644) != 0
        || file.write(body) != body.size() || !file.flush())
        return false;
    if (::rename(QFile::encodeName(file.fileName()).constData(), name.constData()) != 0)
        return false;
    file.setAutoRemove(false); // it is the destination now
    return true;
}

int StatusOf(const QNetworkReply *reply)
{
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

// What the network layer may hold of the body beyond what has been read: it
// stops reading the connection while this much waits, so that a server faster
// than the event loop fills no more than this.
constexpr qint64 ReadBufferBytes = 1024 * 1024;

QString TooLong()
{
    return QString("the answer is longer than %1 MiB").arg(MaxDefaultTextureBytes / (1024 * 1024));
}
} // namespace

DefaultTextureFetch::DefaultTextureFetch(const QString &url, const QString &destination, int timeoutMs,
                                         QObject *parent)
    : QObject(parent), Destination(destination), TimeoutMs(timeoutMs)
{
    Clock.start();
    Network = new QNetworkAccessManager(this);
    Reply = Network->get(QNetworkRequest{QUrl(url)});
    Reply->setReadBufferSize(ReadBufferBytes);
    connect(Reply, &QNetworkReply::metaDataChanged, this, &DefaultTextureFetch::ReadHeaders);
    connect(Reply, &QNetworkReply::readyRead, this, &DefaultTextureFetch::ReadBody);
    connect(Reply, &QNetworkReply::finished, this, &DefaultTextureFetch::Finish);
    Deadline.setSingleShot(true);
    connect(&Deadline, &QTimer::timeout, this, [this] {
        Fail(QString("no complete answer within %1 s").arg(TimeoutMs / 1000.0));
    });
    Deadline.start(timeoutMs);
}

DefaultTextureFetch::~DefaultTextureFetch()
{
    // Unfinished: nothing has been written, and nothing will be.
    if (Reply) {
        Reply->disconnect(this);
        Reply->abort();
    }
}

void DefaultTextureFetch::ReadHeaders()
{
    // A body stated to be too long is not waited for.
    const QVariant length = Reply->header(QNetworkRequest::ContentLengthHeader);
    if (StatusOf(Reply) == 200 && length.isValid() && length.toLongLong() > MaxDefaultTextureBytes)
        Fail(TooLong());
}

void DefaultTextureFetch::ReadBody()
{
    if (Failed)
        return;
    const QByteArray chunk = Reply->readAll();
    // An error page is read and dropped; the reply reports its status.
    if (StatusOf(Reply) != 200)
        return;
    if (Body.size() + chunk.size() > MaxDefaultTextureBytes) {
        Fail(TooLong());
        return;
    }
    // Room for the whole body at once, growing by copies would hold two: the
    // length stated (refused above when too long), else the longest body.
    if (Body.capacity() == 0) {
        const QVariant length = Reply->header(QNetworkRequest::ContentLengthHeader);
        Body.reserve(length.isValid() ? std::clamp<qint64>(length.toLongLong(), 0, MaxDefaultTextureBytes)
                                      : MaxDefaultTextureBytes);
    }
    Body += chunk;
}

void DefaultTextureFetch::Fail(const QString &reason)
{
    if (Failed)
        return;
    Failed = true;
    Reason = reason;
    Body.clear();
    if (Reply)
        Reply->abort(); // finishes the reply, and so the fetch
}

void DefaultTextureFetch::Finish()
{
    if (Finished)
        return;
    Finished = true; // aborting a reply that is too long finishes it again
    Deadline.stop();
    ReadBody(); // whatever arrived after the last readyRead
    if (!Failed) {
        const QVariant length = Reply->header(QNetworkRequest::ContentLengthHeader);
        if (Reply->error() != QNetworkReply::NoError)
            Reason = "the transfer failed: " + Reply->errorString();
        else if (StatusOf(Reply) != 200)
            Reason = QString("the server answered with status %1").arg(StatusOf(Reply));
        else if (length.isValid() && length.toLongLong() != Body.size())
            Reason = QString("the body is %1 bytes, not the %2 stated").arg(Body.size()).arg(length.toLongLong());
        // The check decodes the picture: within the fetch's own bound.
        else if (!IsWholeDefaultTexture(Body, TimeoutMs - Clock.elapsed()))
            Reason = "the body is not a whole bitmap that the texture loader reads";
        else if (!ReplaceDestination(Destination, Body))
            Reason = "the destination cannot be replaced";
        else
            DestinationReplaced = true;
    }
    Reply->disconnect(this);
    Reply->deleteLater();
    Reply = nullptr;
    Body.clear();
    emit finished(DestinationReplaced);
}

bool FetchDefaultTexture(const QString &url, const QString &destination, int timeoutMs, QString *failure)
{
    DefaultTextureFetch fetch(url, destination, timeoutMs);
    if (!fetch.IsFinished()) {
        QEventLoop loop;
        QObject::connect(&fetch, &DefaultTextureFetch::finished, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (failure)
        *failure = fetch.Failure();
    return fetch.Replaced();
}
