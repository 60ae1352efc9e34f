#pragma once

#include <QTextBrowser>
#include <QWidget>

class QTextDocument;

// The user's guide as installed beside the program (ProgramDataFolder's
// guide/guide.md; in the build tree the build copies it there).
QString GuideFile();

// The anchor a heading gets, as the guide's links name it: lower case, the
// spaces as hyphens, other marks dropped. "The control panel" gives
// "the-control-panel", "User's guide" "users-guide".
QString HeadingAnchor(const QString &heading);

// Gives every heading of `document` its anchor (HeadingAnchor), so that the
// links between sections find it.
void AddHeadingAnchors(QTextDocument *document);

// Markdown pages shown by Qt: a page that comes in gets its headings'
// anchors before a link's section is scrolled to.
class TGuideBrowser : public QTextBrowser {
    Q_OBJECT

public:
    using QTextBrowser::QTextBrowser;

protected:
    void doSetSource(const QUrl &name, QTextDocument::ResourceType type) override;
};

// The window of the user's guide, rendered from its Markdown with its pictures.
class TGuideWindow : public QWidget {
    Q_OBJECT

public:
    explicit TGuideWindow(QWidget *parent = nullptr);

    // Shows the guide at the section of `anchor` (its top when empty) and
    // brings the window up. Throws when the guide is not installed.
    void OpenAt(const QString &anchor);

    TGuideBrowser *Browser = nullptr;
};
