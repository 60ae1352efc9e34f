#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM, SIGINT and SIGHUP into a clean end of the event loop, so that
// the program ends as it does when its window is closed: the windows and what
// they hold are destroyed in order, an export under way is stopped and its
// temporary file removed. The handler only writes the signal's number to one
// end of a socket pair; the event loop reads it from the other and ends with
// QCoreApplication::exit(128 + the signal), the shell's status for a
// process ended by that signal (130 for Ctrl+C, as texelvue-render). A
// signal that the program was started with ignored (SIGHUP under nohup)
// stays ignored. Made once, after the application object; the system's
// handling comes back when it is destroyed.
class QuitOnSignals : public QObject {
public:
    explicit QuitOnSignals(QObject *parent = nullptr);
    ~QuitOnSignals() override;
    QuitOnSignals(const QuitOnSignals &) = delete;
    QuitOnSignals &operator=(const QuitOnSignals &) = delete;

    // The first signal that came, 0 while none has.
    int Caught() const { return Signal; }

private:
    void Read();

    QSocketNotifier *Notifier = nullptr;
    int Signal = 0;
};
