#pragma once

#include <QWidget>

class QAction;
class QTableWidget;

// The keys of the program, one row an action: where it works, what it does
// and its keys. The rows come from the actions themselves whenever the
// window is shown, so that the list is always the program's own.
class TShortcutsWindow : public QWidget {
    Q_OBJECT

public:
    explicit TShortcutsWindow(QWidget *parent = nullptr);

    // Reads the actions of every window of the program again.
    void Refresh();

    // Every action added to one of the program's windows that has a key, once
    // each, in the order of the windows and their actions.
    static QList<QAction *> ActionsWithKeys();

    QTableWidget *Table = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
};
