/*
 * Checks that fetching the default texture over HTTP replaces the local copy only after a whole,
 * valid bitmap has arrived, and otherwise leaves the folder as it was. Each fetch test makes a
 * temporary folder, starts a loopback server with one chosen behaviour, runs the fetch with a time
 * bound in milliseconds, then compares both the file's bytes and the folder's listing. Server and
 * fetch share the test's thread, so the server answers only while an event loop runs there. The
 * remaining tests call the address lookup and the bitmap check directly, without a server.
 */
#include "DefaultTexture.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {
// A one-answer HTTP server on 127.0.0.1 that misbehaves on request.
class TextureServer : public QObject {
public:
    enum Answer { Ok, Closing, NotFound, ServerError, Reset, Partial, Silent, Huge };

    explicit TextureServer(Answer answer, QByteArray body = {})
        : answer_(answer), body_(std::move(body))
    {
        // No port is given, so the system picks a free one and Url() reads it back. A failed
        // QVERIFY here records the failure but only leaves the constructor, not the test that is
        // building the server.
        QVERIFY(server_.listen(QHostAddress::LocalHost));
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            // One newConnection signal may stand for several waiting clients, hence the loop. The
            // sockets remain children of server_ and die with it at the latest.
            while (QTcpSocket *socket = server_.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Reply(socket); });
        });
    }

    QString Url() const
    {
        return QString("http://127.0.0.1:%1/pg/Algoritmy/10_GLOBAL/KORVANDEL/Sm_Defence.bmp").arg(server_.serverPort());
    }

private:
public:
    // The requests that reached the server.
    int Requests() const { return requests_; }

private:
    // Each readyRead counts as one request and is answered in full, whatever the bytes say:
    // neither the method nor the path is looked at.
    void Reply(QTcpSocket *socket)
    {
        ++requests_;
        socket->readAll();
        switch (answer_) {
        case Ok:
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body_.size()) +
                          "\r\nConnection: close\r\n\r\n" + body_);
            // disconnectFromHost() first sends what is still queued and then closes, so the whole
            // answer goes out.
            socket->disconnectFromHost();
            break;
        case Closing: // no length: the end of the connection ends the body
            socket->write("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + body_);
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
            // Unlike disconnectFromHost(), abort() closes at once and without a single byte of
            // answer, so the client sees the connection fail rather than an HTTP status.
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
            // The count lives on the heap because connect() stores a copy of the lambda: the first
            // direct call and the later signal-driven ones must lower the same number. It is freed
            // when the socket is destroyed.
            auto *left = new qint64(total);
            const QByteArray chunk(1024 * 1024, 'x');
            // Queues the next chunk only once the previous one has left the socket's buffer, so at
            // most one MiB waits in memory. The last chunk is whatever is left, and after it the
            // calls do nothing.
            const auto more = [socket, left, chunk] {
                if (*left <= 0 || socket->bytesToWrite() > 0)
                    return;
                const qint64 n = std::min<qint64>(*left, chunk.size());
                socket->write(chunk.constData(), n);
                *left -= n;
            };
            connect(socket, &QTcpSocket::bytesWritten, socket, more);
            connect(socket, &QObject::destroyed, [left] { delete left; });
            // Starts the chain: without a first write there would be no bytesWritten signal to
            // call for the next one.
            more();
            break;
        }
        }
    }

    QTcpServer server_;
    Answer answer_;
    QByteArray body_;
    int requests_ = 0;
};

// A 40 x 30 24-bit bitmap in the given format ("BMP", "PNG").
QByteArray Picture(const char *format)
{
    // A row takes 40 * 3 = 120 bytes, already a multiple of four, so the BMP form needs no row
    // padding: 54 header bytes + 30 * 120 = 3654 bytes.
    QImage picture(40, 30, QImage::Format_RGB888);
    picture.fill(qRgb(30, 140, 210));
    picture.setPixel(3, 4, qRgb(250, 0, 0));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format);
    return bytes;
}

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    // The marker keeps a file that can't be opened apart from an empty one, so a comparison with
    // expected bytes fails visibly.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}
} // namespace

class DefaultTextureTest : public QObject {
    Q_OBJECT

private slots:
    void successfulFetchReplacesTheEarlierCopy();
    void fetchRunsInTheBackground();
    void failedFetchKeepsTheEarlierCopy_data();
    void failedFetchKeepsTheEarlierCopy();
    void failedFetchLeavesNoFileWhereThereWasNone();
    void addressComesFromTheEnvironmentFirst();
    void onlyAPlainFileOfItsNameIsReplaced_data();
    void onlyAPlainFileOfItsNameIsReplaced();
    void checkingDecodeRunsWithinTheBound();
};

void DefaultTextureTest::successfulFetchReplacesTheEarlierCopy()
{
    QTemporaryDir folder;
    const QString destination = folder.filePath(DefaultTextureFileName);
    QFile earlier(destination);
    QVERIFY(earlier.open(QIODevice::WriteOnly));
    earlier.write(QByteArray(5000, 'e')); // longer than the new body: nothing of it may remain
    earlier.close();

    const QByteArray body = Picture("BMP");
    TextureServer server(TextureServer::Ok, body);
    QVERIFY(FetchDefaultTexture(server.Url(), destination, 5000));
    QCOMPARE(ReadAll(destination), body);
    // The exact listing, hidden files included, also shows that no temporary file stayed beside
    // the texture.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{DefaultTextureFileName});
}

// The fetch returns at once and does its work on the event loop: the program
// goes on meanwhile, and the file appears when the fetch is done.
void DefaultTextureTest::fetchRunsInTheBackground()
{
    QTemporaryDir folder;
    const QString destination = folder.filePath(DefaultTextureFileName);
    const QByteArray body = Picture("BMP");
    TextureServer server(TextureServer::Ok, body);
    DefaultTextureFetch fetch(server.Url(), destination, 5000);
    QSignalSpy finished(&fetch, &DefaultTextureFetch::finished);
    // No event loop has run since the constructor, so the server can't have answered yet. That
    // also means the spy can't have missed the signal.
    QVERIFY(!fetch.IsFinished());
    QVERIFY(!QFile::exists(destination));
    QVERIFY(finished.wait(5000));
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.first().first().toBool(), true);
    QVERIFY(fetch.Replaced());
    QCOMPARE(ReadAll(destination), body);

    // Given up before its end: nothing written, nothing left behind.
    QFile::remove(destination);
    {
        // The inner scope destroys the fetch while its request is still open, and before the
        // server it talks to.
        TextureServer silent(TextureServer::Silent);
        DefaultTextureFetch abandoned(silent.Url(), destination, 5000);
        QTRY_COMPARE(silent.Requests(), 1); // under way
    }
    // No event loop is running at this point, so objects handed to deleteLater() would linger.
    // This deletes them now, before the folder is inspected.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

void DefaultTextureTest::failedFetchKeepsTheEarlierCopy_data()
{
    // The enum travels as an int, which needs no metatype registration, and is cast back when the
    // server is built.
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("boundMs");
    QTest::addColumn<QByteArray>("body"); // what Ok and Closing send
    const QByteArray bitmap = Picture("BMP");
    QByteArray longerThanItIs = bitmap;
    // The size field is little-endian and starts at offset 2. For 3654 = 0x0E46 the low byte goes
    // from 0x46 to 0x47, without a carry, and the header claims 3655 bytes.
    longerThanItIs[2] = char(quint8(longerThanItIs[2]) + 1); // the header's file size, one byte more
    QTest::newRow("404 status") << int(TextureServer::NotFound) << 5000 << QByteArray();
    QTest::newRow("500 status") << int(TextureServer::ServerError) << 5000 << QByteArray();
    QTest::newRow("connection reset") << int(TextureServer::Reset) << 5000 << QByteArray();
    QTest::newRow("body cut short") << int(TextureServer::Partial) << 5000 << QByteArray();
    // The short bound keeps this row quick, since it has to run out completely.
    QTest::newRow("server slower than the bound") << int(TextureServer::Silent) << 300 << QByteArray();
    QTest::newRow("body over 64 MiB") << int(TextureServer::Huge) << 20000 << QByteArray();
    QTest::newRow("HTML page with status 200")
        << int(TextureServer::Ok) << 5000 << QByteArray("<html><body>Moved to our new site</body></html>");
    // A sound picture in another format: being decodable is not enough.
    QTest::newRow("PNG body") << int(TextureServer::Ok) << 5000 << Picture("PNG");
    // Content-Length is taken from the shortened body, 3654 - 700 = 2954 bytes, so the transfer
    // itself is complete and only a check of the content can refuse it.
    QTest::newRow("bitmap cut short, length as sent") << int(TextureServer::Ok) << 5000 << bitmap.chopped(700);
    // With no length announced, the cut looks like a normal end of the body to the HTTP client.
    QTest::newRow("bitmap cut short, no length") << int(TextureServer::Closing) << 5000 << bitmap.chopped(700);
    QTest::newRow("bitmap shorter than its header says") << int(TextureServer::Ok) << 5000 << longerThanItIs;
    // Begins with the bitmap signature, but all the header fields after it are filler, so a check
    // of the first two bytes alone would accept it.
    QTest::newRow("bitmap-like filler") << int(TextureServer::Ok) << 5000 << QByteArray("BM").append(3000, '@');
}

void DefaultTextureTest::failedFetchKeepsTheEarlierCopy()
{
    QFETCH(int, answer);
    QFETCH(int, boundMs);
    QFETCH(QByteArray, body);
    QTemporaryDir folder;
    const QString destination = folder.filePath(DefaultTextureFileName);
    // The bytes follow their position modulo 256 (index 37 holds 259 - 256 = 3), so a shifted,
    // shortened or partly overwritten file would not compare equal.
    QByteArray earlierBytes(3000, '\0');
    for (int i = 0; i < earlierBytes.size(); ++i)
        earlierBytes[i] = char(i * 7);
    QFile earlier(destination);
    QVERIFY(earlier.open(QIODevice::WriteOnly));
    earlier.write(earlierBytes);
    earlier.close();

    TextureServer server(TextureServer::Answer(answer), body);
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!FetchDefaultTexture(server.Url(), destination, boundMs));
    // The extra three seconds leave room for a slow machine; the silent row must thus end within
    // 3300 ms.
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
    // Listening briefly yields a port number that was free a moment ago; after close() a
    // connection to it is refused.
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    const QString refused = QString("http://127.0.0.1:%1/Sm_Defence.bmp").arg(closed.serverPort());
    closed.close();
    QVERIFY(!FetchDefaultTexture(refused, destination, 5000));
    QVERIFY(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

void DefaultTextureTest::addressComesFromTheEnvironmentFirst()
{
    // A value inherited from the shell running the tests would otherwise decide the first two
    // checks.
    qunsetenv("TEXELVUE_TEXTURE_URL");
    QVERIFY(DefaultTextureUrl().startsWith("http://"));
    QVERIFY(DefaultTextureUrl().endsWith("/pg/Algoritmy/10_GLOBAL/KORVANDEL/Sm_Defence.bmp"));
    // The address is only compared as text; nothing connects to it.
    qputenv("TEXELVUE_TEXTURE_URL", "http://127.0.0.1:9/own.bmp");
    QCOMPARE(DefaultTextureUrl(), QString("http://127.0.0.1:9/own.bmp"));
    qputenv("TEXELVUE_TEXTURE_URL", "");
    QVERIFY(DefaultTextureUrl().endsWith("/pg/Algoritmy/10_GLOBAL/KORVANDEL/Sm_Defence.bmp"));
    // The environment belongs to the whole process, so it is cleared for the tests that follow.
    qunsetenv("TEXELVUE_TEXTURE_URL");
}

void DefaultTextureTest::onlyAPlainFileOfItsNameIsReplaced_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("link to a file") << "link";
    QTest::newRow("dangling link") << "dangling";
    QTest::newRow("folder") << "folder";
    QTest::newRow("named pipe") << "fifo";
    QTest::newRow("another name") << "name";
}

// A good texture arrives, but the destination is not a plain file named
// Sm_Defence.bmp: nothing is written, least of all through a link.
void DefaultTextureTest::onlyAPlainFileOfItsNameIsReplaced()
{
    QFETCH(QString, kind);
    QTemporaryDir folder;
    QString destination = folder.filePath(DefaultTextureFileName);
    const QString other = folder.filePath("precious.bmp");
    QFile precious(other);
    // The file must be closed before the fetch, so that its eight bytes are on disk when they are
    // read back.
    QVERIFY(precious.open(QIODevice::WriteOnly) && precious.write("precious") == 8);
    precious.close();
    // Puts the row's obstacle at the destination. The last case creates nothing and aims the fetch
    // at precious.bmp itself, a plain file with the wrong name.
    if (kind == "link")
        QVERIFY(QFile::link(other, destination));
    else if (kind == "dangling")
        QVERIFY(QFile::link(folder.filePath("nowhere.bmp"), destination));
    else if (kind == "folder")
        QVERIFY(QDir(folder.path()).mkdir(DefaultTextureFileName));
    else if (kind == "fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(destination).constData(), 0600), 0);
    else
        destination = other;
    // QDir::System is needed for the listing to include named pipes and dangling links.
    const QStringList before = QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);

    TextureServer server(TextureServer::Ok, Picture("BMP"));
    QVERIFY(!FetchDefaultTexture(server.Url(), destination, 5000));
    // Reads the neighbour, not the destination: opening a pipe that has no writer would block. In
    // the link row this is the link's target, so a write through the link would show here.
    QCOMPARE(ReadAll(other), QByteArray("precious"));
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System), before);
    // A link swapped for a plain file would keep its name and pass the listing check, so the kind
    // of entry is checked too.
    if (kind == "link" || kind == "dangling")
        QVERIFY(QFileInfo(destination).isSymLink());
    QVERIFY(!QFile::exists(folder.filePath("nowhere.bmp")));
}

// The fetched picture is decoded to check it, and that decode gets no more
// than what is left of the fetch's time.
void DefaultTextureTest::checkingDecodeRunsWithinTheBound()
{
    const QByteArray body = Picture("BMP");
    // The same bytes are used twice, so only the time allowed can account for the refusal at 0 ms.
    QVERIFY(IsWholeDefaultTexture(body, 5000));
    QVERIFY(!IsWholeDefaultTexture(body, 0));
}

// Creates a QCoreApplication, which the sockets and event loops need, but no GUI application, so
// the tests run without a display.
QTEST_GUILESS_MAIN(DefaultTextureTest)
#include "tst_default_texture.moc"
