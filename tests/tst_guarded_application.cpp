// The program's application object shows a failure that leaves any event
// handler in the error box and goes on: a failed allocation as "Out of
// memory.", never the library's own text.
#include "ErrorBox.h"

#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <new>
#include <stdexcept>

namespace {
// An object whose handler of user events fails as told.
class Failing : public QObject {
public:
    enum Kind { Allocation, Message };
    Kind Next = Allocation;

protected:
    bool event(QEvent *e) override
    {
        if (e->type() != QEvent::User)
            return QObject::event(e);
        if (Next == Allocation)
            throw std::bad_alloc();
        throw std::runtime_error("Cannot open file x.bmp");
    }
};
} // namespace

class TestGuardedApplication : public QObject {
    Q_OBJECT
private slots:
    void failuresReachTheErrorBox_data();
    void failuresReachTheErrorBox();
};

void TestGuardedApplication::failuresReachTheErrorBox_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("failed allocation") << int(Failing::Allocation) << "Out of memory.";
    QTest::newRow("the program's own message") << int(Failing::Message) << "Cannot open file x.bmp.";
}

void TestGuardedApplication::failuresReachTheErrorBox()
{
    QFETCH(int, kind);
    QFETCH(QString, message);
    Failing target;
    target.Next = Failing::Kind(kind);
    QString shown;
    // The box is modal: read and close it from inside its own event loop.
    QTimer::singleShot(0, [&] {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *box = qobject_cast<QMessageBox *>(widget); box && box->objectName() == ErrorBoxName) {
                shown = box->text();
                box->accept();
            }
    });
    QEvent event(QEvent::User);
    QApplication::sendEvent(&target, &event);
    QCOMPARE(shown, message);
    // The program goes on: the next event is handled as usual.
    QEvent other(QEvent::Type(QEvent::User + 1));
    QApplication::sendEvent(&target, &other);
}

int main(int argc, char **argv)
{
    GuardedApplication application(argc, argv);
    TestGuardedApplication test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_guarded_application.moc"
