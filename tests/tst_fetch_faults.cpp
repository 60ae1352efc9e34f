// The default texture fetch against servers on 127.0.0.1 that misbehave in
// the ways a network does: silence, a byte a second, a body of hundreds of
// megabytes or without end, a connection closed in the middle of the body.
// Each time the fetch must end within its bound, for its reason, without
// holding much more than the longest body it accepts, the earlier
// Sm_Defence.bmp must stay byte for byte, and no temporary file may be left
// beside it.
#include "Application.h"
#include "ControlPanel.h"
#include "DefaultTexture.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>

namespace {
// A 100 x 100 24-bit bitmap, what a new default texture may be.
QByteArray NewTexture()
{
    QImage picture(100, 100, QImage::Format_RGB888);
    picture.fill(qRgb(10, 120, 230));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "BMP");
    return bytes;
}

// An HTTP server that answers every request in one of the faulty ways.
class FaultyServer : public QObject {
public:
    enum Fault {
        Silent,          // accepts, reads the request, never answers
        DripAll,         // the whole answer, a byte a second
        DripBody,        // the headers at once, then the body a byte a second
        HugeWithLength,  // 400 MiB announced and sent
        HugeClosing,     // 400 MiB without a length, ended by closing
        EndlessPlain,    // a body without a length that never ends
        EndlessChunked,  // chunks that never end
        CutWithLength,   // half of the announced body, then closed
        CutChunked,      // a bitmap in chunks, closed inside the second
        WholeChunked,    // the same bitmap in chunks, all of them: a complete new copy
    };

    explicit FaultyServer(Fault fault) : fault_(fault)
    {
        listening_ = server_.listen(QHostAddress::LocalHost);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = server_.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
                    // The request ends with an empty line; answer once.
                    if (socket->property("answered").toBool() || !socket->readAll().contains("\r\n\r\n"))
                        return;
                    socket->setProperty("answered", true);
                    Answer(socket);
                });
        });
    }

    bool Listening() const { return listening_; }
    QString Url() const { return QString("http://127.0.0.1:%1/Sm_Defence.bmp").arg(server_.serverPort()); }

private:
    static constexpr qint64 HugeBytes = 400LL * 1024 * 1024;

    // Filler that starts like a bitmap.
    static QByteArray Body(qint64 size)
    {
        QByteArray body(size, '\x40');
        body[0] = 'B';
        body[1] = 'M';
        return body;
    }

    void Answer(QTcpSocket *socket)
    {
        switch (fault_) {
        case Silent:
            break;
        case DripAll:
            Drip(socket, "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n" + Body(100));
            break;
        case DripBody:
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n");
            Drip(socket, Body(100));
            break;
        case HugeWithLength:
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(HugeBytes) + "\r\n\r\n");
            Stream(socket, HugeBytes, false);
            break;
        case HugeClosing:
            socket->write("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n");
            Stream(socket, HugeBytes, false);
            break;
        case EndlessPlain:
            socket->write("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n");
            Stream(socket, -1, false);
            break;
        case EndlessChunked:
            socket->write("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n");
            Stream(socket, -1, true);
            break;
        case CutWithLength:
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: 200000\r\n\r\n" + Body(100000));
            socket->disconnectFromHost();
            break;
        case CutChunked:
        case WholeChunked: {
            const QByteArray texture = NewTexture();
            const qsizetype half = texture.size() / 2;
            const auto chunk = [](const QByteArray &bytes) {
                return QByteArray::number(bytes.size(), 16) + "\r\n" + bytes + "\r\n";
            };
            socket->write("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" + chunk(texture.left(half)));
            if (fault_ == CutChunked)
                socket->write(chunk(texture.mid(half)).left(100)); // the second chunk cut short
            else
                socket->write(chunk(texture.mid(half)) + "0\r\n\r\n");
            socket->disconnectFromHost();
            break;
        }
        }
    }

    // Sends `bytes` one a second for as long as the connection lasts.
    void Drip(QTcpSocket *socket, const QByteArray &bytes)
    {
        auto *timer = new QTimer(socket);
        auto sent = std::make_shared<qsizetype>(0);
        connect(timer, &QTimer::timeout, socket, [socket, timer, bytes, sent] {
            if (*sent < bytes.size())
                socket->write(bytes.mid((*sent)++, 1));
            else
                timer->stop();
        });
        timer->start(1000);
    }

    // Sends `total` bytes (no end for -1) a MiB at a time, each MiB a chunk of
    // its own when `chunked`, keeping a few MiB on their way: the server never
    // holds more than that, and sends as fast as the other end reads.
    void Stream(QTcpSocket *socket, qint64 total, bool chunked)
    {
        auto left = std::make_shared<qint64>(total);
        const QByteArray body = Body(1024 * 1024);
        const QByteArray chunk = chunked ? QByteArray::number(body.size(), 16) + "\r\n" + body + "\r\n" : body;
        const auto more = [socket, left, chunk] {
            if (*left == 0) {
                if (socket->bytesToWrite() == 0)
                    socket->disconnectFromHost();
                return;
            }
            if (socket->bytesToWrite() >= 4 * chunk.size())
                return;
            const qint64 n = *left < 0 ? chunk.size() : std::min<qint64>(*left, chunk.size());
            socket->write(chunk.constData(), n);
            if (*left > 0)
                *left -= n;
        };
        connect(socket, &QTcpSocket::bytesWritten, socket, more);
        more();
    }

    QTcpServer server_;
    Fault fault_;
    bool listening_ = false;
};

// A FaultyServer on a thread of its own, as a server elsewhere on the network
// is: it sends as fast as the connection takes it, whatever the fetch's
// thread is busy with.
class ServerOnItsThread {
public:
    explicit ServerOnItsThread(FaultyServer::Fault fault)
    {
        Thread.start();
        Home.moveToThread(&Thread);
        QMetaObject::invokeMethod(
            &Home, [this, fault] { Server = std::make_unique<FaultyServer>(fault); }, Qt::BlockingQueuedConnection);
    }
    ~ServerOnItsThread()
    {
        QMetaObject::invokeMethod(&Home, [this] { Server.reset(); }, Qt::BlockingQueuedConnection);
        Thread.quit();
        Thread.wait();
    }

    bool Listening() const { return Server->Listening(); }
    QString Url() const { return Server->Url(); }

private:
    QThread Thread;
    QObject Home; // lives on the thread
    std::unique_ptr<FaultyServer> Server;
};

// The process's resident memory in kB ("VmRSS") or its peak ("VmHWM").
qint64 ResidentKb(const std::string &field)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field + ":", 0) == 0)
            return std::stoll(line.substr(field.size() + 1));
    return -1;
}

// Starts the peak anew at the present resident size.
bool ResetPeak()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.close();
    return bool(clear);
}

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The earlier copy: a small bitmap-like file that no server sends.
const QByteArray EarlierCopy = QByteArray("BM earlier copy ") + QByteArray(3000, '\x11');
} // namespace

class TestFetchFaults : public QObject {
    Q_OBJECT
private slots:
    void earlierCopyOrACompleteNewOne_data();
    void earlierCopyOrACompleteNewOne();
    void startUpDoesNotWaitForTheFetch();
};

void TestFetchFaults::earlierCopyOrACompleteNewOne_data()
{
    QTest::addColumn<int>("fault");
    QTest::addColumn<bool>("renewed"); // false: the earlier copy must stay
    QTest::addColumn<QStringList>("failure"); // how the fetch's Failure() may begin; empty: no failure
    QTest::addColumn<int>("rounds");   // the quick ones again and again: a close races with the data
    const QStringList timeout = {"no complete answer within 2.5 s"};
    const QStringList tooLong = {"the answer is longer than 64 MiB"};
    // A connection closed mid-body races with its data: the transfer fails,
    // or it ends and the body falls short of what it claimed to be.
    const QStringList cutBody = {"the transfer failed: ", "the body is "};
    const QStringList cutChunk = {"the transfer failed: ", "the body is not a whole bitmap"};
    QTest::newRow("accepts, never answers") << int(FaultyServer::Silent) << false << timeout << 1;
    QTest::newRow("drips the answer") << int(FaultyServer::DripAll) << false << timeout << 1;
    QTest::newRow("drips the body") << int(FaultyServer::DripBody) << false << timeout << 1;
    QTest::newRow("400 MiB announced") << int(FaultyServer::HugeWithLength) << false << tooLong << 1;
    QTest::newRow("400 MiB until closed") << int(FaultyServer::HugeClosing) << false << tooLong << 1;
    QTest::newRow("a body without end") << int(FaultyServer::EndlessPlain) << false << tooLong << 1;
    QTest::newRow("chunks without end") << int(FaultyServer::EndlessChunked) << false << tooLong << 1;
    QTest::newRow("closed mid-body") << int(FaultyServer::CutWithLength) << false << cutBody << 10;
    QTest::newRow("closed mid-chunk") << int(FaultyServer::CutChunked) << false << cutChunk << 10;
    QTest::newRow("whole in chunks") << int(FaultyServer::WholeChunked) << true << QStringList() << 10;
}

void TestFetchFaults::earlierCopyOrACompleteNewOne()
{
    QFETCH(int, fault);
    QFETCH(bool, renewed);
    QFETCH(QStringList, failure);
    QFETCH(int, rounds);
    const ServerOnItsThread server{FaultyServer::Fault(fault)};
    QVERIFY(server.Listening());
    QTemporaryDir folder;
    const QString destination = folder.filePath(DefaultTextureFileName);
    for (int round = 0; round < rounds; ++round) {
        {
            QFile earlier(destination);
            QVERIFY(earlier.open(QIODevice::WriteOnly));
            QCOMPARE(earlier.write(EarlierCopy), EarlierCopy.size());
        }

        constexpr int Bound = 2500;
        QVERIFY(ResetPeak());
        const qint64 residentKb = ResidentKb("VmRSS");
        QElapsedTimer clock;
        clock.start();
        QString reason;
        const bool replaced = FetchDefaultTexture(server.Url(), destination, Bound, &reason);
        const qint64 took = clock.elapsed();
        const qint64 grownKb = ResidentKb("VmHWM") - residentKb;

        QVERIFY2(took < Bound + 1500, qPrintable(QString("took %1 ms").arg(took)));
        QCOMPARE(replaced, renewed);
        const bool expected = failure.isEmpty() ? reason.isEmpty()
                                                : std::any_of(failure.begin(), failure.end(), [&](const QString &start) {
                                                      return reason.startsWith(start);
                                                  });
        QVERIFY2(expected, qPrintable(reason));
        QCOMPARE(ReadAll(destination), renewed ? NewTexture() : EarlierCopy);
#if !defined(__SANITIZE_ADDRESS__) // AddressSanitizer keeps freed memory aside
        // The body that is read, and a little more on its way: never a second
        // copy of the longest body, nor what a server sends past it.
        QVERIFY2(grownKb < 2 * MaxDefaultTextureBytes / 1024,
                 qPrintable(QString("the fetch grew the process by %1 MiB").arg(grownKb / 1024)));
#else
        Q_UNUSED(grownKb);
#endif
    }
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{DefaultTextureFileName});
}

// The real start-up against a server that never answers: the panel comes up
// at once, the fetch ends within the program's own bound, and the program's
// folder keeps its texture and gets no temporary file.
void TestFetchFaults::startUpDoesNotWaitForTheFetch()
{
    FaultyServer server(FaultyServer::Silent);
    QVERIFY(server.Listening());
    qputenv("TEXELVUE_TEXTURE_URL", server.Url().toUtf8());
    const QDir programFolder(QCoreApplication::applicationDirPath());
    const QStringList before = programFolder.entryList(QDir::Files | QDir::Hidden | QDir::System);
    const QByteArray texture = ReadAll(programFolder.filePath(DefaultTextureFileName));

    QElapsedTimer clock;
    clock.start();
    auto app = std::make_unique<TexelvueApplication>();
    const qint64 took = clock.elapsed();

    QVERIFY(Control_Panel && Control_Panel->isVisible());
    QVERIFY2(took < 2000, qPrintable(QString("start-up took %1 ms").arg(took)));
    QVERIFY(Control_Panel->TextureFetch && !Control_Panel->TextureFetch->IsFinished());
    QTRY_VERIFY_WITH_TIMEOUT(Control_Panel->TextureFetch->IsFinished(), DefaultTextureTimeoutMs + 3000);
    QVERIFY2(clock.elapsed() < DefaultTextureTimeoutMs + 3000, "the fetch outlived its bound");
    QVERIFY(!Control_Panel->TextureFetch->Replaced());
    QCOMPARE(ReadAll(programFolder.filePath(DefaultTextureFileName)), texture);
    QCOMPARE(programFolder.entryList(QDir::Files | QDir::Hidden | QDir::System), before);
}

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    TestFetchFaults test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_fetch_faults.moc"
