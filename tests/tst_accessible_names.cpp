// Names for screen readers: the panel's fields and buttons, the windows, the
// lab's menus, and the view picture described by the view it shows.
#include "AccessibleView.h"
#include "AppDriving.h"
#include "Lab.h"
#include "ModeLabels.h"

#include <QAccessible>
#include <QAction>
#include <QMenu>

namespace {
QString AccessibleText(QObject *object, QAccessible::Text text)
{
    QAccessibleInterface *interface = QAccessible::queryAccessibleInterface(object);
    return interface ? interface->text(text) : QString();
}

// Every menu under `menu`, itself first.
QList<QMenu *> MenusUnder(QMenu *menu)
{
    QList<QMenu *> menus{menu};
    for (QAction *action : menu->actions())
        if (action->menu())
            menus += MenusUnder(action->menu());
    return menus;
}
} // namespace

class TestAccessibleNames : public QObject {
    Q_OBJECT

private slots:
    // A screen reader names each of the panel's fields, and its label is tied to it.
    void panelFieldsAreNamed_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("label");
        QTest::newRow("horizontal angle") << "EditAlfaView" << "Horizontal angle" << "Label1";
        QTest::newRow("vertical angle") << "EditBetaView" << "Vertical angle" << "StaticText6";
        QTest::newRow("distance") << "EditD" << "Eye distance" << "StaticText24";
        QTest::newRow("window left x") << "EditX1" << "Window left x" << "StaticText15";
        QTest::newRow("window right x") << "EditX2" << "Window right x" << "";
        QTest::newRow("window bottom y") << "EditY1" << "Window bottom y" << "StaticText16";
        QTest::newRow("window top y") << "EditY2" << "Window top y" << "";
    }
    void panelFieldsAreNamed()
    {
        QFETCH(QString, field);
        QFETCH(QString, name);
        QFETCH(QString, label);
        TexelvueApplication app;
        auto *edit = Control_Panel->findChild<QLineEdit *>(field);
        QVERIFY(edit);
        QCOMPARE(AccessibleText(edit, QAccessible::Name), name);
        QVERIFY(!AccessibleText(edit, QAccessible::Description).isEmpty());
        if (!label.isEmpty())
            QCOMPARE(Control_Panel->findChild<QLabel *>(label)->buddy(), edit);
    }

    // Every button, field and window, and every menu of the lab with its
    // items, has a name; every control and window a description.
    void everyControlWindowAndMenuIsNamed()
    {
        TexelvueApplication app;
        new TexelvueLab(Draw3D, FormOfTexture, Control_Panel);
        QList<QWidget *> controls{Control_Panel, Draw3D, FormOfTexture, Draw3D->ImageView, FormOfTexture->ImageView};
        for (QWidget *control : Control_Panel->Controls->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (qobject_cast<QLineEdit *>(control) || qobject_cast<QPushButton *>(control))
                controls << control;
        for (QWidget *control : controls) {
            QVERIFY2(!AccessibleText(control, QAccessible::Name).isEmpty(), qPrintable(control->objectName()));
            QVERIFY2(!control->accessibleDescription().isEmpty(), qPrintable(control->objectName()));
        }
        Draw3D->ContextMenu->popup(Draw3D->mapToGlobal(QPoint(20, 20)));
        QTRY_VERIFY(Draw3D->ContextMenu->isVisible());
        Draw3D->ContextMenu->hide();
        const QList<QMenu *> menus = MenusUnder(Draw3D->ContextMenu);
        QVERIFY(menus.size() > 5);
        for (QMenu *menu : menus.mid(1)) {
            QCOMPARE(AccessibleText(menu, QAccessible::Name), menu->title());
            for (const QAction *action : menu->actions())
                QVERIFY2(action->isSeparator() || !action->text().isEmpty(), qPrintable(menu->title()));
        }
    }

    // The view picture is described by the view on show: its angles,
    // distance, window and sampling mode, renewed with each render.
    void viewPictureDescribesTheView()
    {
        TexelvueApplication app;
        auto *lab = new TexelvueLab(Draw3D, FormOfTexture, Control_Panel);
        FormOfTexture->SetTexture(Bitmap(8, 8));
        Control_Panel->Start_Button->setEnabled(true);
        Control_Panel->Start_Button->click();
        const QString start = "Perspective view of the textured square: horizontal angle 30°, vertical angle 25°, "
                              "eye distance 50, window x -0.1 to 0.1, y -0.1 to 0.1; sampling: Nearest";
        QTRY_COMPARE(Draw3D->ImageView->accessibleDescription(), start);
        Draw3D->findChild<QAction *>("sampling.mipmap")->trigger();
        Control_Panel->EditBetaView->setText("40");
        Control_Panel->Start_Button->click();
        QTRY_COMPARE(Draw3D->ImageView->accessibleDescription(),
                     ViewDescription(ViewParametersOf(*Draw3D), ModeTitle(SamplingMode::Mipmap)));
        QVERIFY(Draw3D->ImageView->accessibleDescription().contains("vertical angle 40°"));
        Q_UNUSED(lab);
    }
};

TEXELVUE_GUI_TEST_MAIN(TestAccessibleNames)
#include "tst_accessible_names.moc"
