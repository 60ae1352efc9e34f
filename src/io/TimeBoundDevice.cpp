#include "TimeBoundDevice.h"

TimeBoundDevice::TimeBoundDevice(QIODevice *source, qint64 limitMs)
    : source_(source)
    , limitMs_(limitMs)
{
    clock_.start();
    open(QIODevice::ReadOnly);
}

bool TimeBoundDevice::isSequential() const
{
    return source_->isSequential();
}

qint64 TimeBoundDevice::size() const
{
    return source_->size();
}

bool TimeBoundDevice::seek(qint64 position)
{
    return source_->seek(position) && QIODevice::seek(position);
}

qint64 TimeBoundDevice::readData(char *data, qint64 maxSize)
{
    if (expired_ || limitMs_ <= 0 || clock_.hasExpired(limitMs_)) {
        expired_ = true;
        return -1;
    }
    return source_->read(data, maxSize);
}

qint64 TimeBoundDevice::writeData(const char *, qint64)
{
    return -1;
}
