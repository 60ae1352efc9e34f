#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QString>
#include <QTcpServer>

// Points the program's start-up fetch at a port of 127.0.0.1 that nothing
// listens on, so that a benchmark's start-up fetches nothing.
inline void FetchNothingAtStartUp()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    const quint16 port = probe.serverPort();
    probe.close();
    qputenv("TEXELVUE_TEXTURE_URL", QStringLiteral("http://127.0.0.1:%1/none.bmp").arg(port).toUtf8());
}
