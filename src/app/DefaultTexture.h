#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QtGlobal>

class QNetworkAccessManager;
class QNetworkReply;

// The default texture that every start fetches into the program's folder.
inline constexpr char DefaultTextureFileName[] = "Sm_Defence.bmp";
// The whole fetch, connection included, ends after this long.
inline constexpr int DefaultTextureTimeoutMs = 10000;
// A longer body is not a texture of ours: the fetch stops and keeps the old copy.
inline constexpr qint64 MaxDefaultTextureBytes = 64LL * 1024 * 1024;

// The address to fetch from: the environment variable TEXELVUE_TEXTURE_URL when
// it is set and not empty, otherwise the address chosen when the program was built.
QString DefaultTextureUrl();

// Whether a fetched body may become the default texture: a whole bitmap that
// the texture loader accepts under the default texture's name (an error page,
// a PNG or a bitmap cut short are not), no shorter than its file header says.
// The decode gives up after `decodeLimitMs`.
bool IsWholeDefaultTexture(const QByteArray &body, qint64 decodeLimitMs = DefaultTextureTimeoutMs);

// One fetch of the default texture, run on the event loop in the background:
// it starts when constructed and ends, at the latest, when `timeoutMs` have
// passed. The body is kept in memory, read as it arrives: the network layer
// holds at most a little of it beyond what has been read, and a body that
// states or reaches more than MaxDefaultTextureBytes is cut off there, so
// that an answer without end costs no more memory than the longest texture
// accepted. Only
// after a complete transfer with HTTP status 200, of the length the server
// stated if it stated one, and only when IsWholeDefaultTexture accepts it
// within what is left of the time, is it written to a temporary file beside
// `destination` and renamed over it. The destination must be named
// DefaultTextureFileName and be a regular file or none: a symbolic link (even
// to a regular file), a folder or a pipe of that name is left alone, and the
// rename replaces the name itself, never writing through a link. Anything
// else, and a fetch destroyed before its end, leaves the destination as it was
// and no temporary file.
class DefaultTextureFetch : public QObject {
    Q_OBJECT

public:
    DefaultTextureFetch(const QString &url, const QString &destination, int timeoutMs, QObject *parent = nullptr);
    ~DefaultTextureFetch() override;

    bool IsFinished() const { return Finished; }
    // Whether the destination was replaced; false until the fetch has finished.
    bool Replaced() const { return DestinationReplaced; }
    // Why the destination was left as it was, once the fetch has finished
    // without replacing it: "no complete answer within 10 s", "the answer is
    // longer than 64 MiB", "the server answered with status 404", "the
    // transfer failed: <the network's reason>", ...; empty otherwise.
    QString Failure() const { return Reason; }

signals:
    // Once, when the fetch has ended either way.
    void finished(bool replaced);

private:
    void ReadHeaders();
    void ReadBody();
    void Fail(const QString &reason);
    void Finish();

    QString Destination;
    QNetworkAccessManager *Network = nullptr;
    QNetworkReply *Reply = nullptr;
    QTimer Deadline;
    QElapsedTimer Clock; // since the fetch began
    int TimeoutMs = 0;
    QByteArray Body;
    QString Reason; // why the fetch failed, once it has
    bool Failed = false;
    bool Finished = false;
    bool DestinationReplaced = false;
};

// Runs one DefaultTextureFetch to its end before returning (user input waits
// meanwhile) and returns whether the destination was replaced; `failure`, when
// given, gets the fetch's Failure().
bool FetchDefaultTexture(const QString &url, const QString &destination, int timeoutMs, QString *failure = nullptr);
