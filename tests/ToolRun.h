#pragma once

// texelvue-render run as a user would, without a display, for the tests of
// the tool (TEXELVUE_RENDER_PATH is the built tool).
#include "Bitmap.h"

#include <QByteArray>
#include <QImage>
#include <QTest>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <cstring>
#include <functional>

struct ToolResult {
    int exitCode = -1; // -1: it did not end normally in time
    QString out, err;
};

// The tool run in `folder`, through `launcher` (prlimit and its limit) when
// one is given; `childSetup` runs in the child before the tool starts. The
// largest render a test asks for takes seconds; the bound is for a machine
// under heavy load.
inline ToolResult RunTool(const QStringList &arguments, const QString &folder, const QStringList &launcher = {},
                          const std::function<void()> &childSetup = {})
{
    QProcess process;
    process.setWorkingDirectory(folder);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(name);
    process.setProcessEnvironment(environment);
    if (childSetup)
        process.setChildProcessModifier(childSetup);
    const QStringList command = launcher + QStringList{TEXELVUE_RENDER_PATH} + arguments;
    process.start(command.front(), command.mid(1));
    if (!process.waitForFinished(180000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

// A file's bytes; empty when it cannot be read.
inline QByteArray Contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A 5 x 3 texture of distinct colours: a wrong texel shows at once.
inline void WriteTexture(const QString &path)
{
    QImage texture(5, 3, QImage::Format_RGB888);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 5; ++column)
            texture.setPixel(column, row, qRgb(50 * column, 120 * row, 255 - 40 * (column + row)));
    QVERIFY(texture.save(path));
}

inline QImage AsBgr(const QImage &picture)
{
    return picture.convertToFormat(QImage::Format_BGR888);
}

inline bool SameBytes(const QImage &picture, const Bitmap &bitmap)
{
    if (picture.width() != bitmap.Width() || picture.height() != bitmap.Height())
        return false;
    for (int row = 0; row < bitmap.Height(); ++row)
        if (std::memcmp(picture.constScanLine(row), bitmap.ScanLine(row), 3 * std::size_t(bitmap.Width())) != 0)
            return false;
    return true;
}
