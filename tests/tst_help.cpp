// The Help menu: the user's guide in its window with its pictures and its
// links between sections, F1 at the section of the focused window, the
// keyboard shortcuts read from the actions, and About.
#include "AppDriving.h"
#include "GuideWindow.h"
#include "Help.h"
#include "Lab.h"
#include "Presentation.h"
#include "SceneWindow.h"
#include "ShortcutsWindow.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QImage>
#include <QScrollBar>
#include <QTableWidget>
#include <QTextBlock>

namespace {
// The heading `text` is at the top of what the browser shows (or the page
// cannot scroll farther and shows it).
bool HeadingShown(const QTextBrowser *browser, const QString &text)
{
    for (QTextBlock block = browser->document()->begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().headingLevel() == 0 || block.text() != text)
            continue;
        const double top = browser->document()->documentLayout()->blockBoundingRect(block).top();
        const QScrollBar *bar = browser->verticalScrollBar();
        const bool atTop = std::abs(top - bar->value()) <= 2;
        const bool inLastPage = bar->value() == bar->maximum() && top >= bar->value()
                                && top < bar->value() + browser->viewport()->height();
        return atTop || inLastPage;
    }
    return false;
}

// Every link of the page that goes to a section of the same page, and the
// anchors the page has.
void LinksAndAnchors(const QTextDocument *document, QStringList &links, QSet<QString> &anchors)
{
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextCharFormat format = fragment.fragment().charFormat();
            if (format.anchorHref().startsWith('#'))
                links << format.anchorHref().mid(1);
            for (const QString &name : format.anchorNames())
                anchors << name;
        }
}

// The link to `href` clicked as a user does.
void ClickLink(QTextBrowser *browser, const QString &href)
{
    for (QTextBlock block = browser->document()->begin(); block.isValid(); block = block.next())
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            if (fragment.fragment().charFormat().anchorHref() != href)
                continue;
            QTextCursor cursor(browser->document());
            cursor.setPosition(fragment.fragment().position() + 1);
            browser->setTextCursor(cursor);
            browser->ensureCursorVisible();
            const QPoint at = browser->cursorRect(cursor).center();
            QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, at);
            return;
        }
    QFAIL(qPrintable("no link to " + href));
}

struct HelpWindows {
    std::unique_ptr<TexelvueApplication> App = std::make_unique<TexelvueApplication>();
    TexelvueLab *Lab = new TexelvueLab(Draw3D, FormOfTexture, Control_Panel);
    TexelvueHelp *Help = new TexelvueHelp(Draw3D, FormOfTexture);
};
} // namespace

class TestHelp : public QObject {
    Q_OBJECT

private slots:
    // Help › User's guide shows the guide rendered, with its pictures; a
    // link to another section scrolls there.
    void guideOpensAndItsLinksWork()
    {
        HelpWindows windows;
        Draw3D->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Draw3D));
        windows.Help->GuideAction->trigger();
        QVERIFY(windows.Help->Guide);
        TGuideBrowser *browser = windows.Help->Guide->Browser;
        QTRY_VERIFY(windows.Help->Guide->isVisible());
        QCOMPARE(browser->document()->firstBlock().text(), QString("User's guide"));
        QVERIFY(browser->document()->firstBlock().blockFormat().headingLevel() == 1);
        const QVariant picture = browser->document()->resource(QTextDocument::ImageResource, QUrl("three-windows.png"));
        QVERIFY(picture.canConvert<QImage>() && !picture.value<QImage>().isNull());

        windows.Help->Guide->OpenAt({});
        QCOMPARE(browser->verticalScrollBar()->value(), 0);
        ClickLink(browser, "#the-default-texture");
        QTRY_VERIFY(HeadingShown(browser, "The default texture"));
        QVERIFY(browser->verticalScrollBar()->value() > 0);
    }

    // Every link of the guide to one of its sections finds a heading.
    void everyLinkOfTheGuideHasItsSection()
    {
        TGuideWindow guide;
        guide.OpenAt({});
        QStringList links;
        QSet<QString> anchors;
        LinksAndAnchors(guide.Browser->document(), links, anchors);
        QVERIFY(links.size() >= 5);
        for (const QString &link : links)
            QVERIFY2(anchors.contains(link), qPrintable(link));
    }

    // F1 opens the guide at the section of the window that has the focus.
    void f1OpensTheFocusedWindowsSection_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("heading");
        QTest::newRow("control panel") << "panel" << "The control panel";
        QTest::newRow("view window") << "view" << "Keys and mouse";
        QTest::newRow("texture window") << "texture" << "The teaching aids";
        QTest::newRow("scene window") << "scene" << "The scene window";
        QTest::newRow("presentation mode") << "presenting" << "Presentation mode";
    }
    void f1OpensTheFocusedWindowsSection()
    {
        QFETCH(QString, window);
        QFETCH(QString, heading);
        HelpWindows windows;
        QWidget *focused = window == "panel" ? static_cast<QWidget *>(Control_Panel)
                           : window == "view" || window == "presenting" ? static_cast<QWidget *>(Draw3D)
                           : window == "texture" ? static_cast<QWidget *>(FormOfTexture)
                                                 : static_cast<QWidget *>(windows.Lab->Scene);
        if (window == "presenting")
            windows.Lab->Presenter->PresentAction->trigger();
        focused->show();
        focused->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(focused));
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : focused, Qt::Key_F1);
        QTRY_VERIFY(windows.Help->Guide && windows.Help->Guide->isVisible());
        QTRY_VERIFY(HeadingShown(windows.Help->Guide->Browser, heading));
    }

    // The shortcuts window lists every action that has a key, with its keys,
    // the view window's, the texture window's and the scene's alike.
    void shortcutsListEveryActionWithAKey()
    {
        HelpWindows windows;
        windows.Help->ShortcutsAction->trigger();
        QVERIFY(windows.Help->Shortcuts && windows.Help->Shortcuts->isVisible());
        const QTableWidget *table = windows.Help->Shortcuts->Table;
        QSet<QString> rows;
        for (int row = 0; row < table->rowCount(); ++row)
            rows << table->item(row, 1)->text() + " | " + table->item(row, 2)->text();
        int withKeys = 0;
        for (QWidget *window : {static_cast<QWidget *>(Draw3D), static_cast<QWidget *>(FormOfTexture),
                                static_cast<QWidget *>(windows.Lab->Scene)})
            for (const QAction *action : window->actions()) {
                if (action->shortcuts().isEmpty())
                    continue;
                ++withKeys;
                QStringList keys;
                for (const QKeySequence &key : action->shortcuts())
                    keys << key.toString(QKeySequence::NativeText);
                const QString row = action->text() + " | " + keys.join(", ");
                QVERIFY2(rows.contains(row), qPrintable(row));
            }
        QCOMPARE(table->rowCount(), withKeys);
        QVERIFY(rows.contains("User's guide | F1"));
        QVERIFY(rows.contains("Save view… | Ctrl+S"));
    }

    // Where Qt has a standard key the action takes the desktop's keys for it,
    // and keeps the key that the guide names.
    void standardKeysKeepTheGuidesKeys_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("standard");
        QTest::addColumn<QString>("key");
        QTest::newRow("save view") << "view.save" << int(QKeySequence::Save) << "Ctrl+S";
        QTest::newRow("open view") << "view.open" << int(QKeySequence::Open) << "Ctrl+O";
        QTest::newRow("copy image") << "picture.copy" << int(QKeySequence::Copy) << "Ctrl+C";
        QTest::newRow("undo") << "view.undo" << int(QKeySequence::Undo) << "Ctrl+Z";
        QTest::newRow("redo") << "view.redo" << int(QKeySequence::Redo) << "Ctrl+Shift+Z";
        QTest::newRow("zoom in") << "zoom.in" << int(QKeySequence::ZoomIn) << "Ctrl+=";
        QTest::newRow("zoom out") << "zoom.out" << int(QKeySequence::ZoomOut) << "Ctrl+-";
        QTest::newRow("full screen") << "view.present" << int(QKeySequence::FullScreen) << "F11";
        QTest::newRow("help") << "help.guide" << int(QKeySequence::HelpContents) << "F1";
        QTest::newRow("quit") << "app.quit" << int(QKeySequence::Quit) << "Ctrl+Q";
    }
    void standardKeysKeepTheGuidesKeys()
    {
        QFETCH(QString, action);
        QFETCH(int, standard);
        QFETCH(QString, key);
        HelpWindows windows;
        const QAction *item = Draw3D->findChild<QAction *>(action);
        if (!item)
            item = FormOfTexture->findChild<QAction *>(action);
        QVERIFY(item);
        const QList<QKeySequence> keys = item->shortcuts();
        for (const QKeySequence &desktop : QKeySequence::keyBindings(QKeySequence::StandardKey(standard)))
            QVERIFY2(keys.contains(desktop), qPrintable(desktop.toString()));
        QVERIFY2(keys.contains(QKeySequence(key)), qPrintable(key));
    }

    // Quit ends the program as Exit does.
    void quitEndsTheProgram()
    {
        HelpWindows windows;
        QTimer::singleShot(0, windows.Help->QuitAction, &QAction::trigger);
        QTimer::singleShot(30000, qApp, [] { QCoreApplication::exit(1); }); // Quit did nothing
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(!Draw3D->isVisible());
    }

    // About names the version, the licence and the renderer in use.
    void aboutNamesVersionAndRenderer()
    {
        HelpWindows windows;
        QString shown;
        WhenShown<QMessageBox> closer("help.aboutBox", [&shown](QMessageBox *box) {
            shown = box->text();
            box->accept();
        });
        windows.Help->AboutAction->trigger();
        QCOMPARE(closer.Fired(), 1);
        QVERIFY(shown.contains("Texelvue " TEXELVUE_VERSION));
        QVERIFY(shown.contains("Licence"));
        QVERIFY(shown.contains("AVX2") || shown.contains("baseline"));
    }
};

TEXELVUE_GUI_TEST_MAIN(TestHelp)
#include "tst_help.moc"
