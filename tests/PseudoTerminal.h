#pragma once

// A pseudo-terminal of the test's own, to give a child process a terminal
// for its standard error and read what it draws there.
#include <QByteArray>

#include <cstdlib>

#include <fcntl.h>
#include <unistd.h>

class PseudoTerminal {
public:
    PseudoTerminal()
    {
        Master = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (Master < 0 || ::grantpt(Master) != 0 || ::unlockpt(Master) != 0)
            return;
        Slave = ::open(::ptsname(Master), O_RDWR | O_NOCTTY);
        if (Slave >= 0 && ::fcntl(Master, F_SETFL, O_NONBLOCK) != 0) {
            ::close(Slave);
            Slave = -1;
        }
    }
    ~PseudoTerminal()
    {
        if (Slave >= 0)
            ::close(Slave);
        if (Master >= 0)
            ::close(Master);
    }
    PseudoTerminal(const PseudoTerminal &) = delete;
    PseudoTerminal &operator=(const PseudoTerminal &) = delete;

    bool IsOpen() const { return Master >= 0 && Slave >= 0; }
    // The terminal's end for the child (dup2 it onto the child's descriptor).
    int ChildEnd() const { return Slave; }
    // Everything drawn on the terminal so far.
    QByteArray Shown()
    {
        char buffer[4096];
        for (ssize_t n; (n = ::read(Master, buffer, sizeof buffer)) > 0;)
            Drawn.append(buffer, n);
        return Drawn;
    }

private:
    int Master = -1, Slave = -1;
    QByteArray Drawn;
};
