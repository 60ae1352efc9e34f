// A long session through the real windows, headless: 10,000 drag steps over
// the view window, then 200 texture loads through the file dialog, good and
// malformed files in turn. The process must not grow, the texture of the last
// good load must stay, and the view must still be exactly the core's render.
#include "Application.h"
#include "ControlPanel.h"
#include "ErrorBox.h"
#include "Graph3d.h"
#include "Graph3dMouse.h"
#include "GuiTestMain.h"
#include "ImageView.h"
#include "TextureLoader.h"
#include "UnitOfTexture.h"
#include "ViewState.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <unistd.h>

#include <cmath>
#include <memory>

namespace {
// Resident memory of this process in bytes.
qint64 ResidentBytes()
{
    QFile statm("/proc/self/statm");
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * sysconf(_SC_PAGESIZE) : -1;
}

// Answers the file dialog with the next path of a list and closes every error
// box, noting its text.
class DialogAnswerer : public QObject {
public:
    QStringList Paths; // chosen in order
    qsizetype Next = 0;
    QStringList Errors;

    DialogAnswerer()
    {
        connect(&Timer, &QTimer::timeout, this, [this] {
            for (QWidget *window : QApplication::topLevelWidgets()) {
                if (!window->isVisible())
                    continue;
                if (auto *dialog = qobject_cast<QFileDialog *>(window); dialog && window->objectName() == "OpenDialog1") {
                    // A fresh choice: nothing left selected from the last one, the path typed.
                    for (QAbstractItemView *view : dialog->findChildren<QAbstractItemView *>())
                        view->clearSelection();
                    dialog->findChild<QLineEdit *>("fileNameEdit")->setText(Paths.value(Next++));
                    QMetaObject::invokeMethod(dialog, "accept");
                } else if (auto *box = qobject_cast<QMessageBox *>(window); box && window->objectName() == ErrorBoxName) {
                    Errors << box->text();
                    box->done(QMessageBox::Ok);
                }
            }
        });
        Timer.start(2);
    }

private:
    QTimer Timer;
};

QByteArray Encoded(const QImage &picture, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format);
    return bytes;
}

// A picture whose every texel differs from its neighbours, in `format`.
QImage Pattern(int width, int height, QImage::Format format)
{
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, qRgb((x * 7) & 255, (y * 5) & 255, ((x / 8 + y / 8) % 2) * 200 + 20));
    return picture.convertToFormat(format);
}
} // namespace

class TestSoak : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void longSessionNeitherGrowsNorDrifts();

private:
    void Send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons);

    std::unique_ptr<TexelvueApplication> App;
};

void TestSoak::Send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QWidget *image = Draw3D->ImageView;
    QMouseEvent event(type, QPointF(at), QPointF(image->mapToGlobal(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(image, &event);
}

void TestSoak::initTestCase()
{
    App = std::make_unique<TexelvueApplication>();
    QVERIFY(Draw3D && Control_Panel && FormOfTexture);
}

void TestSoak::cleanupTestCase()
{
    App.reset();
}

void TestSoak::longSessionNeitherGrowsNorDrifts()
{
    QTemporaryDir folder;
    const auto write = [&](const QString &name, const QByteArray &bytes) {
        const QString path = folder.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return QString();
        return path;
    };
    const QByteArray goodBitmap = Encoded(Pattern(64, 48, QImage::Format_RGB888), "BMP");
    QStringList good = {write("a.bmp", goodBitmap),
                        write("b.bmp", Encoded(Pattern(300, 200, QImage::Format_Indexed8), "BMP")),
                        write("c.png", Encoded(Pattern(256, 256, QImage::Format_ARGB32), "PNG"))};
    QByteArray noSignature = goodBitmap;
    noSignature[0] = 'X';
    QStringList malformed = {write("rows-missing.bmp", goodBitmap.chopped(1)),
                             write("headers-cut.bmp", goodBitmap.left(30)),
                             write("no-signature.bmp", noSignature),
                             write("garbage.png", QByteArray(5000, '\x5a')),
                             QStringLiteral(TEXELVUE_TEST_DATA "/loader/strip-claiming-54M-texels.bmp"),
                             folder.filePath("missing.bmp")};
    QVERIFY(!good.contains(QString()) && !malformed.contains(QString()));

    Control_Panel->Plocha(); // Start with the panel's defaults, before any texture
    FormOfTexture->SetTexture(LoadTexture(good[0]));

    // Drags: left, right and both buttons in turn, 500 moves each, the pointer
    // circling and wandering over and beyond the image.
    constexpr int Steps = 10000;
    qint64 afterHundred = 0;
    Qt::MouseButtons held;
    Qt::MouseButton button = Qt::NoButton;
    for (int step = 0; step < Steps; ++step) {
        if (step % 500 == 0) {
            if (held)
                Send(QEvent::MouseButtonRelease, QPoint(300, 300), button, Qt::NoButton);
            const int kind = step / 500 % 3;
            button = kind == 1 ? Qt::RightButton : Qt::LeftButton;
            held = kind == 2 ? Qt::LeftButton | Qt::RightButton : Qt::MouseButtons(button);
            Send(QEvent::MouseButtonPress, QPoint(300, 300), button, held);
        }
        const double turn = step * 0.05;
        const QPoint at(300 + int(250 * std::cos(turn)) + step % 97 - 48, 300 + int(350 * std::sin(turn * 0.7)));
        Send(QEvent::MouseMove, at, Qt::NoButton, held);
        if (step % 10 == 0)
            QCoreApplication::processEvents(); // the repaints
        if (step == 99)
            afterHundred = ResidentBytes();
    }
    Send(QEvent::MouseButtonRelease, QPoint(300, 300), button, Qt::NoButton);
    QVERIFY(!Dragging);
    const qint64 afterDrags = ResidentBytes();

    // Loads: good and malformed in turn, through the dialog, as a user would.
    DialogAnswerer answerer;
    constexpr int Loads = 200;
    for (int load = 0; load < Loads; ++load)
        answerer.Paths << (load % 2 == 0 ? good[load / 2 % good.size()] : malformed[load / 2 % malformed.size()]);
    for (int load = 0; load < Loads; ++load) {
        QTest::mouseClick(Control_Panel->LoadingButton, Qt::LeftButton);
        QCOMPARE(answerer.Next, load + 1);
        QVERIFY2(answerer.Errors.size() == (load + 1) / 2, qPrintable(QString::number(load) + ": " + answerer.Errors.join(" / "))); // each malformed file raised its message
    }
    const QString lastGood = answerer.Paths[Loads - 2];
    QVERIFY(FormOfTexture->Texture == LoadTexture(lastGood)); // the malformed file after it took nothing away

    // One more drag step shows the view with that texture.
    Send(QEvent::MouseButtonPress, QPoint(100, 100), Qt::LeftButton, Qt::LeftButton);
    Send(QEvent::MouseMove, QPoint(103, 98), Qt::NoButton, Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, QPoint(103, 98), Qt::LeftButton, Qt::NoButton);
    QCoreApplication::processEvents();
    const qint64 afterAll = ResidentBytes();

    ViewState fresh;
    fresh.AlfaView = Draw3D->AlfaView;
    fresh.BetaView = Draw3D->BetaView;
    fresh.CenterDist = Draw3D->CenterDist;
    fresh.X1 = Draw3D->X1;
    fresh.X2 = Draw3D->X2;
    fresh.Y1 = Draw3D->Y1;
    fresh.Y2 = Draw3D->Y2;
    fresh.SetImageSize(600, 600);
    fresh.FillImage(255, 255, 255);
    const Bitmap texture = LoadTexture(lastGood);
    fresh.RenderPlane(&texture);
    QVERIFY(Draw3D->Image == fresh.Image);

    const auto mib = [](qint64 bytes) { return QString::number(bytes / 1048576.0, 'f', 1); };
    qInfo("resident memory: %s MiB after 100 drag steps, %s MiB after %d, %s MiB after %d loads",
          qPrintable(mib(afterHundred)), qPrintable(mib(afterDrags)), Steps, qPrintable(mib(afterAll)), Loads);
    QVERIFY(afterHundred > 0);
#if defined(__SANITIZE_ADDRESS__)
    qInfo("growth not checked: AddressSanitizer keeps freed memory aside; its leak check runs at exit");
#else
    // Room for the allocator's caches and the largest texture held twice.
    constexpr qint64 Bound = 8 * 1048576;
    QVERIFY2(afterAll - afterHundred <= Bound, qPrintable(mib(afterAll - afterHundred) + " MiB more"));
#endif
}

TEXELVUE_GUI_TEST_MAIN(TestSoak)

#include "tst_soak.moc"
