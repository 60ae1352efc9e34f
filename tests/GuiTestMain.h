#pragma once

#include <QApplication>
#include <QHostAddress>
#include <QTcpServer>
#include <QTest>

// Points the default texture's address at a port of 127.0.0.1 that nothing
// listens on, so that start-up goes on at once without touching the program's
// folder.
inline void PointDefaultTextureAtClosedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    const quint16 port = probe.serverPort();
    probe.close();
    qputenv("TEXELVUE_TEXTURE_URL", QStringLiteral("http://127.0.0.1:%1/Sm_Defence.bmp").arg(port).toUtf8());
}

// main() of a test that starts the program's real windows.
#define TEXELVUE_GUI_TEST_MAIN(TestClass)                                                                             \
    int main(int argc, char **argv)                                                                                    \
    {                                                                                                                  \
        QApplication application(argc, argv);                                                                          \
        PointDefaultTextureAtClosedPort();                                                                             \
        TestClass test;                                                                                                \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
