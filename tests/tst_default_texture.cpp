#include "DefaultTexture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

namespace {
// A one-answer HTTP server on 127.0.0.1 that misbehaves on request.
class TextureServer : public QObject {
public:
    enum Answer { Ok, NotFound, ServerError, Reset, Partial, Silent, Huge };

    explicit TextureServer(Answer answer, QByteArray body = {})
        : answer_(answer), body_(std::move(body))
    {
        QVERIFY(server_.listen(QHostAddress::LocalHost));
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = server_.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Reply(socket); });
        });
    }

    QString Url() const
    {
        return QString("http://127.0.0.1:%1/pg/Algoritmy/10_GLOBAL/KORVANDEL/Sm_Defence.bmp").arg(server_.serverPort());
    }

private:
    void Reply(QTcpSocket *socket)
    {
        socket->readAll();
        switch (answer_) {
        case Ok:
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body_.size()) +
                          "\r\nConnection: close\r\n\r\n" + body_);
            socket->disconnectFromHost();
            break;
        case NotFound:
            socket->write("HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\nConnection: close\r\n\r\nnot found");
            socket->disconnectFromHost();
            break;
        case ServerError:
            socket->write("HTTP/1.1 500 Internal Server Error\r\nContent-Length: 4\r\n"
                          "Connection: close\r\n\r\noops");
            socket->disconnectFromHost();
            break;
        case Reset:
            socket->abort();
            break;
        case Partial:
            // Promises 1000 bytes, sends 10 and hangs up.
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\nConnection: close\r\n\r\n0123456789");
            socket->disconnectFromHost();
            break;
        case Silent:
            break; // never answers
        case Huge: {
            // One byte more than a texture may have, sent a MiB at a time.
            const qint64 total = MaxDefaultTextureBytes + 1;
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(total) + "\r\n\r\n");
            auto *left = new qint64(total);
            const QByteArray chunk(1024 * 1024, 'x');
            const auto more = [socket, left, chunk] {
                if (*left <= 0 || socket->bytesToWrite() > 0)
                    return;
                const qint64 n = std::min<qint64>(*left, chunk.size());
                socket->write(chunk.constData(), n);
                *left -= n;
            };
            connect(socket, &QTcpSocket::bytesWritten, socket, more);
            connect(socket, &QObject::destroyed, [left] { delete left; });
            more();
            break;
        }
        }
    }

    QTcpServer server_;
    Answer answer_;
    QByteArray body_;
};

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}
} // namespace

class DefaultTextureTest : public QObject {
    Q_OBJECT

private slots:
    void successfulFetchReplacesTheEarlierCopy();
    void failedFetchKeepsTheEarlierCopy_data();
    void failedFetchKeepsTheEarlierCopy();
    void failedFetchLeavesNoFileWhereThereWasNone();
    void addressComesFromTheEnvironmentFirst();
};

void DefaultTextureTest::successfulFetchReplacesTheEarlierCopy()
{
    QTemporaryDir folder;
    const QString destination = folder.filePath(DefaultTextureFileName);
    QFile earlier(destination);
    QVERIFY(earlier.open(QIODevice::WriteOnly));
    earlier.write(QByteArray(5000, 'e')); // longer than the new body: nothing of it may remain
    earlier.close();

    const QByteArray body = "BM fetched texture bytes\0\1\2";
    TextureServer server(TextureServer::Ok, body);
    QVERIFY(FetchDefaultTexture(server.Url(), destination, 5000));
    QCOMPARE(ReadAll(destination), body);
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{DefaultTextureFileName});
}

void DefaultTextureTest::failedFetchKeepsTheEarlierCopy_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("boundMs");
    QTest::newRow("404 status") << int(TextureServer::NotFound) << 5000;
    QTest::newRow("500 status") << int(TextureServer::ServerError) << 5000;
    QTest::newRow("connection reset") << int(TextureServer::Reset) << 5000;
    QTest::newRow("body cut short") << int(TextureServer::Partial) << 5000;
    QTest::newRow("server slower than the bound") << int(TextureServer::Silent) << 300;
    QTest::newRow("body over 64 MiB") << int(TextureServer::Huge) << 20000;
}

void DefaultTextureTest::failedFetchKeepsTheEarlierCopy()
{
    QFETCH(int, answer);
    QFETCH(int, boundMs);
    QTemporaryDir folder;
    const QString destination = folder.filePath(DefaultTextureFileName);
    QByteArray earlierBytes(3000, '\0');
    for (int i = 0; i < earlierBytes.size(); ++i)
        earlierBytes[i] = char(i * 7);
    QFile earlier(destination);
    QVERIFY(earlier.open(QIODevice::WriteOnly));
    earlier.write(earlierBytes);
    earlier.close();

    TextureServer server(TextureServer::Answer(answer), QByteArray(100, 'n'));
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!FetchDefaultTexture(server.Url(), destination, boundMs));
    QVERIFY2(clock.elapsed() < boundMs + 3000, "the fetch outlived its bound");
    QCOMPARE(ReadAll(destination), earlierBytes);
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{DefaultTextureFileName});
}

void DefaultTextureTest::failedFetchLeavesNoFileWhereThereWasNone()
{
    QTemporaryDir folder;
    const QString destination = folder.filePath(DefaultTextureFileName);
    TextureServer server(TextureServer::Partial);
    QVERIFY(!FetchDefaultTexture(server.Url(), destination, 5000));
    QVERIFY(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());

    // A refused connection: nobody listens on the port any more.
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    const QString refused = QString("http://127.0.0.1:%1/Sm_Defence.bmp").arg(closed.serverPort());
    closed.close();
    QVERIFY(!FetchDefaultTexture(refused, destination, 5000));
    QVERIFY(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

void DefaultTextureTest::addressComesFromTheEnvironmentFirst()
{
    qunsetenv("TEXELVUE_TEXTURE_URL");
    QVERIFY(DefaultTextureUrl().startsWith("http://"));
    QVERIFY(DefaultTextureUrl().endsWith("/pg/Algoritmy/10_GLOBAL/KORVANDEL/Sm_Defence.bmp"));
    qputenv("TEXELVUE_TEXTURE_URL", "http://127.0.0.1:9/own.bmp");
    QCOMPARE(DefaultTextureUrl(), QString("http://127.0.0.1:9/own.bmp"));
    qputenv("TEXELVUE_TEXTURE_URL", "");
    QVERIFY(DefaultTextureUrl().endsWith("/pg/Algoritmy/10_GLOBAL/KORVANDEL/Sm_Defence.bmp"));
    qunsetenv("TEXELVUE_TEXTURE_URL");
}

QTEST_GUILESS_MAIN(DefaultTextureTest)
#include "tst_default_texture.moc"
