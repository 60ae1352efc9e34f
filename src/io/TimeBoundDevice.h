#pragma once

#include <QElapsedTimer>
#include <QIODevice>

// A read-only view of another device that gives no more data once a time
// limit has passed since it was opened: a decoder reading from it then meets
// an error, and Expired() tells why. Decoders read as they decode, so the
// limit bounds the time a file can keep one busy (a progressive JPEG whose
// scans repeat, say); the work after the last read is bounded by the picture's
// size. Seeks go through to the source.
class TimeBoundDevice : public QIODevice {
public:
    // `source` is open for reading and outlives this device; a limit of 0 or
    // less has passed already.
    TimeBoundDevice(QIODevice *source, qint64 limitMs);

    bool Expired() const { return expired_; }

    bool isSequential() const override;
    qint64 size() const override;
    bool seek(qint64 position) override;

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    QIODevice *source_;
    qint64 limitMs_;
    QElapsedTimer clock_;
    bool expired_ = false;
};
