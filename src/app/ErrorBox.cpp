#include "ErrorBox.h"

#include "Errors.h"

#include <QApplication>
#include <QMessageBox>

#include <exception>
#include <new>

namespace {
// The program's own messages that come whole from the core, for the
// catalogues; a message that is none of them is shown as it came.
[[maybe_unused]] constexpr const char *CoreMessages[] = {
    QT_TRANSLATE_NOOP("Errors", "Floating point division by zero"),
    QT_TRANSLATE_NOOP("Errors", "Invalid floating point operation"),
    QT_TRANSLATE_NOOP("Errors", "Floating point overflow"),
    QT_TRANSLATE_NOOP("Errors", "Bitmap image is not valid"),
    QT_TRANSLATE_NOOP("Errors", "Stream read error"),
    QT_TRANSLATE_NOOP("Errors", "Scan line index out of range"),
    QT_TRANSLATE_NOOP("Errors", "Out of memory"),
};
} // namespace

void ShowErrorBox(const QString &shown)
{
    const QByteArray source = shown.toUtf8();
    const QString message = QCoreApplication::translate("Errors", source.constData());
    const QString title = QString::fromStdString(ApplicationTitle(QCoreApplication::applicationFilePath().toStdString()));
    QMessageBox box(QMessageBox::Critical, title, QString::fromStdString(WithFullStop(message.toStdString())),
                    QMessageBox::Ok, QApplication::activeWindow());
    box.setObjectName(ErrorBoxName);
    box.exec();
}

namespace {
// The error box for a failure caught as it left a handler.
void ShowFailure(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::bad_alloc &) {
        ShowErrorBox(QString::fromUtf8(Messages::OutOfMemory));
    } catch (const std::exception &error) {
        ShowErrorBox(QString::fromUtf8(error.what()));
    } catch (...) {
        ShowErrorBox(QCoreApplication::translate("Errors", "Unexpected failure"));
    }
}
} // namespace

void RunGuarded(const std::function<void()> &handler)
{
    try {
        handler();
    } catch (...) {
        ShowFailure(std::current_exception());
    }
}

bool GuardedApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ShowFailure(std::current_exception());
        return false;
    }
}
