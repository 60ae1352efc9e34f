#pragma once

// Driving the program's real windows in a test as a user would: error boxes
// seen and closed, textures loaded through the panel's dialog, fields left
// with a click, and what the view shows.
#include "Application.h"
#include "ControlPanel.h"
#include "GuiTestMain.h"
#include "ErrorBox.h"
#include "Graph3d.h"
#include "ImageView.h"
#include "TextureLoader.h"
#include "UnitOfTexture.h"
#include "WhenShown.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QBuffer>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <functional>
#include <limits>
#include <memory>
#include <new>

// What an error box showed before the test closed it with its OK button.
struct ErrorSeen {
    bool shown = false;
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
};

inline std::unique_ptr<WhenShown<QMessageBox>> CloseErrorBox(ErrorSeen &seen)
{
    return std::make_unique<WhenShown<QMessageBox>>(ErrorBoxName, [&seen](QMessageBox *box) {
        seen.shown = true;
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        seen.buttons = box->buttons().size();
        box->button(QMessageBox::Ok)->click();
    });
}

// Clicks Texture Load and picks `path` in the dialog (an empty path cancels).
// Returns what the dialog offered: its folder when it opened.
inline QString LoadThroughDialog(const QString &path)
{
    QString openedIn;
    WhenShown<QFileDialog> driver("OpenDialog1", [&](QFileDialog *dialog) {
        openedIn = dialog->directory().absolutePath();
        if (path.isEmpty()) {
            dialog->reject();
            return;
        }
        // Typed into the name field, as a user may (also a name that does not
        // exist). The dialog is the panel's own, kept from the last load: a
        // file left selected there would win over the typed name unless the
        // field had the focus by then, which a busy machine may not give it.
        for (QAbstractItemView *view : dialog->findChildren<QAbstractItemView *>())
            view->clearSelection();
        dialog->findChild<QLineEdit *>("fileNameEdit")->setText(path);
        QMetaObject::invokeMethod(dialog, "accept");
    });
    QTest::mouseClick(Control_Panel->LoadingButton, Qt::LeftButton);
    // The load runs on a thread of its own: its end gives Texture Load back
    // and takes the busy cursor away.
    if (!QTest::qWaitFor([] { return Control_Panel->LoadingButton->isEnabled() && !QGuiApplication::overrideCursor(); }))
        return QString("<load never ended>");
    // Back to the panel, as the user would click on it.
    Control_Panel->activateWindow();
    if (!QTest::qWaitForWindowActive(Control_Panel))
        return QString("<panel not active again>");
    return driver.Fired() ? openedIn : QString("<dialog never shown>");
}

inline QString WriteFile(const QTemporaryDir &folder, const QString &name, const QByteArray &bytes)
{
    const QString path = folder.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

// A 2 x 2 picture whose four colours show any mix-up of rows, columns or channels.
inline QImage FourColours()
{
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.setPixel(0, 0, qRgb(200, 10, 20));
    picture.setPixel(1, 0, qRgb(10, 200, 30));
    picture.setPixel(0, 1, qRgb(20, 30, 200));
    picture.setPixel(1, 1, qRgb(250, 240, 5));
    return picture;
}

inline QRgb TexelAt(const Bitmap &texture, int column, int row)
{
    const std::uint8_t *p = texture.ScanLine(row) + 3 * column;
    return qRgb(p[2], p[1], p[0]);
}

inline bool ViewImageAllWhite()
{
    for (int row = 0; row < Draw3D->Image.Height(); ++row)
        for (int column = 0; column < Draw3D->Image.Width(); ++column)
            if (TexelAt(Draw3D->Image, column, row) != qRgb(255, 255, 255))
                return false;
    return true;
}

// Moves the focus from `from` to `to` the way a user does, with a click.
inline void LeaveField(QWidget *from, QWidget *to)
{
    from->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(from->hasFocus());
    QTest::mouseClick(to, Qt::LeftButton);
    QTRY_VERIFY(!from->hasFocus());
}

// The bundled texture, which the build writes beside the programs.
inline QString BundledTexturePath()
{
    return QCoreApplication::applicationDirPath() + "/Sm_Defence.bmp";
}

// The program's windows with the control panel active; null when the panel
// never became active.
inline std::unique_ptr<TexelvueApplication> StartWithThePanelActive()
{
    auto app = std::make_unique<TexelvueApplication>();
    Control_Panel->activateWindow();
    return QTest::qWaitForWindowActive(Control_Panel) ? std::move(app) : nullptr;
}
