#include "QuitOnSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>

#include <sys/socket.h>
#include <unistd.h>

namespace {
constexpr int Quitting[] = {SIGTERM, SIGINT, SIGHUP};
int Pair[2] = {-1, -1}; // the handler writes to [0], the event loop reads [1]

extern "C" void OnQuittingSignal(int signal)
{
    // Only what is safe in a handler: one write that never blocks.
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(Pair[0], &number, 1);
    errno = saved;
}

// Gives each quitting signal `handler`, but one that the program was started
// with ignored (nohup ignores SIGHUP) stays ignored.
void Handle(void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART; // the program's own system calls go on undisturbed
    for (const int signal : Quitting) {
        struct sigaction earlier = {};
        if (::sigaction(signal, nullptr, &earlier) == 0 && earlier.sa_handler != SIG_IGN)
            ::sigaction(signal, &action, nullptr);
    }
}
} // namespace

QuitOnSignals::QuitOnSignals(QObject *parent)
    : QObject(parent)
{
    // Without the pair the signals keep the system's handling: they end the program at once.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, Pair) != 0)
        return;
    Notifier = new QSocketNotifier(Pair[1], QSocketNotifier::Read, this);
    connect(Notifier, &QSocketNotifier::activated, this, &QuitOnSignals::Read);
    Handle(OnQuittingSignal);
}

QuitOnSignals::~QuitOnSignals()
{
    if (!Notifier)
        return;
    Handle(SIG_DFL);
    delete Notifier;
    ::close(Pair[0]);
    ::close(Pair[1]);
    Pair[0] = Pair[1] = -1;
}

void QuitOnSignals::Read()
{
    unsigned char number = 0;
    while (::read(Pair[1], &number, 1) == 1)
        if (Signal == 0)
            Signal = number;
    if (Signal != 0)
        QCoreApplication::exit(128 + Signal);
}
