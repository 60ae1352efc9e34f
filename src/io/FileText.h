#pragma once

#include <QCoreApplication>
#include <QString>

#include <string>

// The context of the file readers' and writers' messages in the catalogues:
// Files::tr("...") is the text in the user's language once the program or
// the tool has installed its catalogue, the text as written before that.
class Files {
    Q_DECLARE_TR_FUNCTIONS(Files)

public:
    // A message as the error type carries it.
    static std::string Said(const QString &text) { return text.toStdString(); }
};
