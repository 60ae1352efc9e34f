#pragma once

// The real windows with the lab on them, driven in a test as the window
// system drives them: what a view step leaves behind, saves answered as a
// user answers their dialogs, every checkable menu item.
#include "Application.h"
#include "ControlPanel.h"
#include "ErrorBox.h"
#include "Errors.h"
#include "Graph3d.h"
#include "Graph3dMouse.h"
#include "GuiTestMain.h"
#include "HorizonAid.h"
#include "ImageView.h"
#include "Lab.h"
#include "NavigationKeys.h"
#include "PictureFiles.h"
#include "SamplingLab.h"
#include "TeachingAids.h"
#include "TestTextures.h"
#include "TextureLoader.h"
#include "UnitOfTexture.h"
#include "ViewFiles.h"
#include "ViewHistory.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <functional>
#include <memory>

#include <sys/stat.h>

// What a view step leaves behind: the figures, the panel's texts, the picture.
struct Outcome {
    QList<double> Figures;
    QStringList Texts;
    Bitmap Picture;
};

inline QByteArray Contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline Outcome Observe()
{
    return {{Draw3D->AlfaView, Draw3D->BetaView, Draw3D->CenterDist, Draw3D->X1, Draw3D->X2, Draw3D->Y1,
             Draw3D->Y2},
            {Control_Panel->EditAlfaView->text(), Control_Panel->EditBetaView->text(), Control_Panel->EditD->text(),
             Control_Panel->EditX1->text(), Control_Panel->EditX2->text(), Control_Panel->EditY1->text(),
             Control_Panel->EditY2->text()},
            Draw3D->Image};
}

inline constexpr char Typed[] = "typed"; // a field text that no step writes

// Triggers a save action and answers its dialogs as a user does: types `path`
// into the file dialog and says Yes to replacing a file that exists. Returns
// the error box's text, empty when none came up.
inline QString SaveThroughDialogs(QAction *action, const QString &path)
{
    QString error;
    bool typed = false;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (!window->isVisible())
                continue;
            if (auto *dialog = qobject_cast<QFileDialog *>(window); dialog && !typed) {
                typed = true;
                dialog->findChild<QLineEdit *>("fileNameEdit")->setText(path);
                QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
                return;
            }
            if (auto *box = qobject_cast<QMessageBox *>(window)) {
                if (box->objectName() == ErrorBoxName) {
                    error = box->text();
                    box->button(QMessageBox::Ok)->click();
                } else if (QAbstractButton *yes = box->button(QMessageBox::Yes)) {
                    yes->click();
                }
                return;
            }
        }
    });
    driver.start(10);
    action->trigger();
    return error;
}

// Every item that can be checked in the view window's menu, its submenus and
// the texture window's menu.
inline QList<QAction *> CheckableItems()
{
    QList<QAction *> found;
    const std::function<void(const QList<QAction *> &)> walk = [&](const QList<QAction *> &actions) {
        for (QAction *action : actions) {
            if (action->menu())
                walk(action->menu()->actions());
            else if (action->isCheckable())
                found << action;
        }
    };
    walk(Draw3D->ContextMenu->actions());
    walk(FormOfTexture->actions());
    return found;
}

// Sets the figures and the panel's step fields, renders, and waits for the
// lab's picture of them.
inline void StartAt(TexelvueLab *lab, double alfa, double beta, double distance)
{
    Draw3D->X1 = -0.1;
    Draw3D->X2 = 0.1;
    Draw3D->Y1 = -0.1;
    Draw3D->Y2 = 0.1;
    Draw3D->AlfaView = alfa;
    Draw3D->BetaView = beta;
    Draw3D->CenterDist = distance;
    for (QLineEdit *field : {Control_Panel->EditAlfaView, Control_Panel->EditBetaView, Control_Panel->EditD})
        field->setText(Typed);
    Draw3D->RenderPlane();
    QTRY_VERIFY_WITH_TIMEOUT(!lab->Sampling->Computing(), 30000);
}

// The lab's pictures come from its worker: waits for the newest view's.
inline void WaitForLabPicture(TexelvueLab *lab)
{
    QTRY_VERIFY_WITH_TIMEOUT(!lab->Sampling->Computing(), 30000);
}

// Nearest, the default counts, no split, no overlay.
inline void DefaultChoicesOf(TexelvueLab *lab)
{
    lab->Sampling->SetChoices({});
    lab->HorizonLine->ShowHorizonAction->setChecked(false);
    lab->Aids->ShowFootprintAction->setChecked(false);
}

// The program's windows with the lab on them and a 64 x 32 texture, the
// view window active.
inline std::unique_ptr<TexelvueApplication> StartLabWindows(TexelvueLab *&lab)
{
    auto app = std::make_unique<TexelvueApplication>();
    lab = new TexelvueLab(Draw3D, FormOfTexture, Control_Panel);
    FormOfTexture->SetTexture(SelfNamingTexture(64, 32));
    Draw3D->show();
    Draw3D->activateWindow();
    return app;
}

