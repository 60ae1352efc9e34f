#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// The name a save writes: the name typed in the file dialog, completed for
// the filter chosen ("lesson" becomes "lesson.texelvue-path.json").
using CompleteName = std::function<QString(const QString &typed, const QString &filter)>;

// Asks for the file to save to in Qt's own file dialog, titled `title` and
// offering `filters` (the first one chosen), and completes the name typed
// with `complete`. A file of the completed name that exists is replaced only
// when the user says so, as the dialog asks for a name typed whole ("fly.mp4
// already exists. Do you want to replace it?"); No goes back to the dialog.
// Returns the completed name, or an empty string when the user cancels.
QString AskFileToSave(QWidget *parent, const QString &title, const QStringList &filters,
                      const CompleteName &complete);

// A completion that adds `extension` ("texelvue.json") to a name that does
// not end in `.accepted` ("json") already, in either case.
CompleteName AddingExtension(const QString &extension, const QString &accepted);
