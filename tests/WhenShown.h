#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

// Waits, with the event loop of whatever modal window is running, for a visible
// top-level widget of type T named `name`, and hands it to `action` once.
// Fired() counts the times it did (0 or 1).
template <class T>
class WhenShown {
public:
    WhenShown(const char *name, std::function<void(T *)> action)
    {
        QObject::connect(&timer_, &QTimer::timeout, [this, name, action] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                auto *window = qobject_cast<T *>(widget);
                if (window && window->isVisible() && window->objectName() == name) {
                    timer_.stop();
                    ++fired_;
                    action(window);
                    return;
                }
            }
        });
        timer_.start(10);
    }
    int Fired() const { return fired_; }

private:
    QTimer timer_;
    int fired_ = 0;
};
