#pragma once

#include <QObject>
#include <QPointer>

class QAction;
class QMenu;
class QWidget;
class TDraw3D;
class TGuideWindow;
class TShortcutsWindow;

// The Help menu of the view window: the user's guide (F1, at the section of
// the window that has the focus), the keyboard shortcuts and About Texelvue;
// and Quit (the desktop's key, Ctrl+Q), which ends the program as Exit does.
class TexelvueHelp : public QObject {
    Q_OBJECT

public:
    // Goes with `owner` (the texture window, the last window to go).
    TexelvueHelp(TDraw3D *view, QObject *owner);
    ~TexelvueHelp() override;

    // The guide's section about `window` (by its class): the control panel's
    // for the panel, presentation mode's for the view window on the whole
    // screen, and so on; empty for a window the guide has no section
    // for, which opens the guide at its top.
    static QString SectionFor(const QWidget *window);

    // Opens the guide at `anchor`, in its window.
    void OpenGuide(const QString &anchor);
    // The keyboard shortcuts, from the actions as they are now.
    void ShowShortcuts();
    // Version, licence and the renderer in use.
    void ShowAbout();
    // The About box's text.
    static QString AboutText();

    QMenu *Menu = nullptr;
    QAction *GuideAction = nullptr;     // Help › User's guide, F1
    QAction *ShortcutsAction = nullptr; // Help › Keyboard shortcuts
    QAction *AboutAction = nullptr;     // Help › About Texelvue
    QAction *QuitAction = nullptr;      // Quit, in every window of the program
    QPointer<TGuideWindow> Guide;           // made at the first use
    QPointer<TShortcutsWindow> Shortcuts;   // made at the first use

private:
    TDraw3D *View = nullptr;
};
