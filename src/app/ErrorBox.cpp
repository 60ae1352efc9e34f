#include "ErrorBox.h"

#include "Errors.h"
#include "Translations.h"

#include <QApplication>
#include <QMessageBox>

#include <exception>
#include <new>

void ShowErrorBox(const QString &shown)
{
    const QString message = TranslatedMessage(shown);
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
