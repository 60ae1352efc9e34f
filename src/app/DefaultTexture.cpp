#include "DefaultTexture.h"

#include "Errors.h"
#include "TextureLoader.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QTimer>
#include <QUrl>

QString DefaultTextureUrl()
{
    const QString fromEnvironment = qEnvironmentVariable("TEXELVUE_TEXTURE_URL");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QStringLiteral(TEXELVUE_TEXTURE_URL_DEFAULT);
}

bool FetchDefaultTexture(const QString &url, const QString &destination, int timeoutMs)
{
    QNetworkAccessManager network;
    QNetworkRequest request{QUrl(url)};
    QNetworkReply *reply = network.get(request);

    // Written as it arrives; renamed over the destination only by commit().
    QSaveFile file(destination);
    bool failed = false;
    qint64 received = 0;
    // The body as well, when the server states no length: a connection broken
    // in the middle of a chunked body can then pass for a complete transfer,
    // so only a whole picture counts as one.
    QByteArray unframed;

    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, reply, [&] {
        failed = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [&] {
        if (failed)
            return;
        const QByteArray chunk = reply->readAll();
        received += chunk.size();
        if (received > MaxDefaultTextureBytes) {
            failed = true;
            reply->abort();
            return;
        }
        if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200)
            return; // an error page: read and dropped, the reply reports the status
        if (!file.isOpen() && !file.open(QIODevice::WriteOnly)) {
            failed = true;
            reply->abort();
            return;
        }
        if (!reply->header(QNetworkRequest::ContentLengthHeader).isValid())
            unframed += chunk;
        if (file.write(chunk) != chunk.size()) {
            failed = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    deadline.start(timeoutMs);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    deadline.stop();

    bool complete = !failed && reply->error() == QNetworkReply::NoError &&
                    reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200;
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    if (complete) {
        // Whatever arrived after the last readyRead.
        const QByteArray rest = reply->readAll();
        received += rest.size();
        complete = received <= MaxDefaultTextureBytes && (file.isOpen() || file.open(QIODevice::WriteOnly)) &&
                   file.write(rest) == rest.size();
        if (!length.isValid())
            unframed += rest;
    }
    if (complete && length.isValid()) {
        complete = length.toLongLong() == received;
    } else if (complete) {
        try {
            DecodeTexture(unframed, DefaultTextureFileName);
        } catch (const TexelError &) {
            complete = false;
        }
    }
    delete reply;

    if (complete)
        return file.commit();
    if (file.isOpen())
        file.cancelWriting();
    return false;
}
