#include "Help.h"

#include "ControlPanel.h"
#include "ErrorBox.h"
#include "Graph3d.h"
#include "GuideWindow.h"
#include "RowBands.h"
#include "ShortcutsWindow.h"
#include "VectorUnit.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMessageBox>

namespace {
// The windows the guide has a section for, by class, and the section.
struct WindowSection {
    const char *ClassName;
    const char *Anchor;
};
constexpr WindowSection Sections[] = {
    {"TControl_Panel", "the-control-panel"},
    {"TDraw3D", "keys-and-mouse"},
    {"TFormOfTexture", "the-teaching-aids"},
    {"TSceneWindow", "the-scene-window"},
    {"TPathDialog", "paths-in-the-program"},
};
} // namespace

TexelvueHelp::TexelvueHelp(TDraw3D *view, QObject *owner)
    : QObject(owner)
    , View(view)
{
    View->ContextMenu->addSeparator();
    Menu = View->ContextMenu->addMenu(tr("Help"));
    Menu->setObjectName("menu.help");
    GuideAction = Menu->addAction(tr("User's guide"));
    GuideAction->setObjectName("help.guide");
    GuideAction->setShortcut(QKeySequence::HelpContents);
    GuideAction->setShortcutContext(Qt::ApplicationShortcut); // F1 in every window of the program
    GuideAction->setShortcutVisibleInContextMenu(true);
    View->addAction(GuideAction);
    ShortcutsAction = Menu->addAction(tr("Keyboard shortcuts"));
    ShortcutsAction->setObjectName("help.shortcuts");
    AboutAction = Menu->addAction(tr("About Texelvue"));
    AboutAction->setObjectName("help.about");
    AboutAction->setMenuRole(QAction::AboutRole);

    QuitAction = new QAction(tr("Quit"), View);
    QuitAction->setObjectName("app.quit");
    QuitAction->setShortcuts(QKeySequence::keyBindings(QKeySequence::Quit));
    if (!QuitAction->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_Q)))
        QuitAction->setShortcuts(QuitAction->shortcuts() << QKeySequence(Qt::CTRL | Qt::Key_Q));
    QuitAction->setShortcutContext(Qt::ApplicationShortcut);
    QuitAction->setShortcutVisibleInContextMenu(true);
    QuitAction->setMenuRole(QAction::QuitRole);
    View->addAction(QuitAction);
    View->ContextMenu->addAction(QuitAction);
    connect(QuitAction, &QAction::triggered, this, [] {
        if (Control_Panel)
            RunGuarded([] { Control_Panel->Exit(); });
    });

    connect(GuideAction, &QAction::triggered, this, [this] {
        RunGuarded([this] { OpenGuide(SectionFor(QApplication::activeWindow())); });
    });
    connect(ShortcutsAction, &QAction::triggered, this, &TexelvueHelp::ShowShortcuts);
    connect(AboutAction, &QAction::triggered, this, &TexelvueHelp::ShowAbout);
}

TexelvueHelp::~TexelvueHelp()
{
    delete Guide;
    delete Shortcuts;
}

QString TexelvueHelp::SectionFor(const QWidget *window)
{
    // The view window on the whole screen is in presentation mode.
    if (window && window->inherits("TDraw3D") && window->isFullScreen())
        return QStringLiteral("presentation-mode");
    for (const QWidget *widget = window; widget; widget = widget->parentWidget())
        for (const WindowSection &section : Sections)
            if (widget->inherits(section.ClassName))
                return QString::fromLatin1(section.Anchor);
    return {};
}

void TexelvueHelp::OpenGuide(const QString &anchor)
{
    if (!Guide)
        Guide = new TGuideWindow;
    Guide->OpenAt(anchor);
}

void TexelvueHelp::ShowShortcuts()
{
    if (!Shortcuts)
        Shortcuts = new TShortcutsWindow;
    Shortcuts->Refresh();
    Shortcuts->show();
    Shortcuts->raise();
    Shortcuts->activateWindow();
}

QString TexelvueHelp::AboutText()
{
    const QString unit = ActiveVectorUnit() == VectorUnit::Avx2 ? QStringLiteral("AVX2") : tr("x86-64 baseline");
    return tr("<h3>Texelvue %1</h3>"
              "<p>Texture mapping and filtering, drawn pixel by pixel, for teaching computer graphics.</p>"
              "<p>Licence: the authors have not stated a licence yet.</p>"
              "<p>Renderer: the program's own, on the processor (%2 vector unit, %3 threads).</p>"
              "<p>Qt %4</p>")
        .arg(QStringLiteral(TEXELVUE_VERSION), unit)
        .arg(RowBandThreads())
        .arg(QString::fromLatin1(qVersion()));
}

void TexelvueHelp::ShowAbout()
{
    QMessageBox box(QMessageBox::Information, tr("About Texelvue"), AboutText(), QMessageBox::Ok, View);
    box.setObjectName("help.aboutBox");
    box.setIconPixmap(QApplication::windowIcon().pixmap(64, 64));
    box.exec();
}
