#include "ShortcutsWindow.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QSet>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// The window an action works in, as its title names it.
QString WhereOf(const QAction *action)
{
    for (QObject *object : action->associatedObjects())
        if (const auto *widget = qobject_cast<QWidget *>(object); widget && widget->isWindow())
            return widget->windowTitle();
    const auto *owner = qobject_cast<const QWidget *>(action->parent());
    return owner ? owner->window()->windowTitle() : QString();
}

QString KeysOf(const QAction *action)
{
    QStringList keys;
    for (const QKeySequence &key : action->shortcuts())
        keys << key.toString(QKeySequence::NativeText);
    return keys.join(QStringLiteral(", "));
}
} // namespace

TShortcutsWindow::TShortcutsWindow(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName("help.shortcutsWindow");
    setWindowTitle(tr("Keyboard Shortcuts"));
    Table = new QTableWidget(0, 3, this);
    Table->setObjectName("help.shortcuts");
    Table->setHorizontalHeaderLabels({tr("Window"), tr("Action"), tr("Keys")});
    Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Table->setSelectionBehavior(QAbstractItemView::SelectRows);
    Table->verticalHeader()->hide();
    Table->horizontalHeader()->setStretchLastSection(true);
    Table->setAccessibleName(tr("Keyboard shortcuts"));
    Table->setAccessibleDescription(tr("Every key of the program: the window it works in, what it does, its keys"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Table);
    resize(620, 560);
}

QList<QAction *> TShortcutsWindow::ActionsWithKeys()
{
    QList<QAction *> found;
    QSet<QAction *> seen;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        // Qt's own dialogs (the file dialog's Ctrl+H) keep their keys to themselves.
        if (QByteArray(window->metaObject()->className()).startsWith('Q'))
            continue;
        // A key works where its action is added to a window.
        for (QAction *action : window->actions())
            if (!action->shortcuts().isEmpty() && !action->isSeparator() && !seen.contains(action)) {
                seen.insert(action);
                found << action;
            }
    }
    return found;
}

void TShortcutsWindow::Refresh()
{
    const QList<QAction *> actions = ActionsWithKeys();
    Table->setRowCount(int(actions.size()));
    for (int row = 0; row < actions.size(); ++row) {
        const QAction *action = actions[row];
        const QString text = QString(action->text()).remove('&');
        Table->setItem(row, 0, new QTableWidgetItem(WhereOf(action)));
        Table->setItem(row, 1, new QTableWidgetItem(text));
        Table->setItem(row, 2, new QTableWidgetItem(KeysOf(action)));
    }
    Table->resizeColumnsToContents();
}

void TShortcutsWindow::showEvent(QShowEvent *event)
{
    Refresh();
    QWidget::showEvent(event);
}
