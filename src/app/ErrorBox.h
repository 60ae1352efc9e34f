#pragma once

#include <QApplication>
#include <QString>

#include <functional>

// The application's standard error handler. Runs one event handler and catches
// every failure that leaves it, so that no exception crosses Qt's event loop:
// the message is shown in a modal box (critical icon, one OK button, titled with
// the application's title, a full stop added by the usual rule) and the program
// goes on. Whatever the handler stored before it failed stays. A failed
// allocation, wherever it happened, is "Out of memory".
void RunGuarded(const std::function<void()> &handler);

// Shows `message` in the error box and waits until the user closes it.
void ShowErrorBox(const QString &message);

// The error box's object name, by which it can be found among the top-level widgets.
inline constexpr char ErrorBoxName[] = "ErrorBox";

// The program's application object: the last net under every event handler.
// A failure that leaves a handler not run through RunGuarded (a lab item's
// slot, a paint of an overlay) is shown in the error box as RunGuarded shows
// it, "Out of memory" for a failed allocation, and the program goes on.
class GuardedApplication : public QApplication {
public:
    GuardedApplication(int &argc, char **argv)
        : QApplication(argc, argv)
    {
    }

    bool notify(QObject *receiver, QEvent *event) override;
};
