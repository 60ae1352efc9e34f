#include "WindowFrame.h"

#include <QTimer>
#include <QWidget>

void SetOuterSize(QWidget *window, int width, int height)
{
    const auto fit = [window, width, height] {
        const QSize frame = window->frameGeometry().size() - window->geometry().size();
        window->resize(width - frame.width(), height - frame.height());
    };
    fit();
    // A window manager reports the frame only after it has framed the window.
    QTimer::singleShot(200, window, fit);
}
