#pragma once

#include <QCoreApplication>
#include <QString>

#include <string>

// The context of the tool's texts in the catalogues: RenderTool::tr("...")
// gives a text in the user's language once the tool has installed its
// catalogue (InstallTranslations), and the text as written before that.
class RenderTool {
    Q_DECLARE_TR_FUNCTIONS(RenderTool)
};

// The tool prints and throws std::string; its texts are QStrings.
inline std::string Said(const QString &text)
{
    return text.toStdString();
}

inline QString Q(const std::string &text)
{
    return QString::fromStdString(text);
}
