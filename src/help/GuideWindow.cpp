#include "GuideWindow.h"

#include "Errors.h"
#include "Translations.h"

#include <QFileInfo>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>

QString GuideFile()
{
    return ProgramDataFolder() + QStringLiteral("/guide/guide.md");
}

QString HeadingAnchor(const QString &heading)
{
    QString anchor;
    for (const QChar c : heading.toLower()) {
        if (c.isLetterOrNumber() || c == '-' || c == '_')
            anchor += c;
        else if (c == ' ')
            anchor += '-';
    }
    return anchor;
}

void AddHeadingAnchors(QTextDocument *document)
{
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().headingLevel() == 0 || block.text().isEmpty())
            continue;
        QTextCursor cursor(block);
        cursor.select(QTextCursor::BlockUnderCursor);
        QTextCharFormat anchor;
        anchor.setAnchor(true);
        anchor.setAnchorNames({HeadingAnchor(block.text())});
        cursor.mergeCharFormat(anchor);
    }
}

void TGuideBrowser::doSetSource(const QUrl &name, QTextDocument::ResourceType type)
{
    QUrl page = name;
    page.setFragment({});
    QTextBrowser::doSetSource(page, type);
    AddHeadingAnchors(document());
    if (name.hasFragment())
        scrollToAnchor(name.fragment());
}

TGuideWindow::TGuideWindow(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName("help.guideWindow");
    setWindowTitle(tr("Texelvue User's Guide"));
    Browser = new TGuideBrowser(this);
    Browser->setObjectName("help.guide");
    Browser->setOpenExternalLinks(true); // addresses on the web go to the desktop's browser
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Browser);
    resize(820, 700);
}

void TGuideWindow::OpenAt(const QString &anchor)
{
    const QString file = GuideFile();
    if (!QFileInfo(file).isFile())
        throw TexelError(tr("The user's guide is not installed: %1 is missing").arg(file).toStdString());
    QUrl url = QUrl::fromLocalFile(file);
    if (!anchor.isEmpty())
        url.setFragment(anchor);
    Browser->setSource(url, QTextDocument::MarkdownResource);
    show();
    raise();
    activateWindow();
}
