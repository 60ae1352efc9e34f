#pragma once

// texelvue-render run as a user would, without a display, for the tests of
// the tool (TEXELVUE_RENDER_PATH is the built tool).
#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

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
