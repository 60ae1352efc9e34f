#pragma once

#include <QKeySequence>
#include <QList>

// The desktop's keys for `standard` (QKeySequence::keyBindings: Ctrl+S for
// Save on every desktop, Ctrl+Shift+Z or Ctrl+Y for Redo as the desktop has
// it), then each of `own` that the desktop does not bind already, so that
// the keys the guide names keep working on every desktop.
inline QList<QKeySequence> StandardKeys(QKeySequence::StandardKey standard, const QList<QKeySequence> &own = {})
{
    QList<QKeySequence> keys = QKeySequence::keyBindings(standard);
    for (const QKeySequence &key : own)
        if (!keys.contains(key))
            keys << key;
    return keys;
}
