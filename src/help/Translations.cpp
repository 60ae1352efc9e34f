#include "Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QTranslator>

QString ProgramDataFolder()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/" TEXELVUE_DATA_FROM_BIN));
}

QString CatalogueFolder()
{
    return ProgramDataFolder() + QStringLiteral("/translations");
}

namespace {
// The core's whole messages, for the catalogues.
[[maybe_unused]] constexpr const char *CoreMessages[] = {
    QT_TRANSLATE_NOOP("Errors", "Floating point division by zero"),
    QT_TRANSLATE_NOOP("Errors", "Invalid floating point operation"),
    QT_TRANSLATE_NOOP("Errors", "Floating point overflow"),
    QT_TRANSLATE_NOOP("Errors", "Bitmap image is not valid"),
    QT_TRANSLATE_NOOP("Errors", "Stream read error"),
    QT_TRANSLATE_NOOP("Errors", "Scan line index out of range"),
    QT_TRANSLATE_NOOP("Errors", "Out of memory"),
    QT_TRANSLATE_NOOP("Errors", "Unexpected failure"),
};

// The core's messages with parts of their own (Errors.h), %1, %2, ... for
// the parts, in the words the core writes them.
constexpr const char *CoreMessageForms[] = {
    QT_TRANSLATE_NOOP("Errors", "Unknown picture file extension (.%1)"),
    QT_TRANSLATE_NOOP("Errors", "Cannot open file %1"),
    QT_TRANSLATE_NOOP("Errors", "Picture too large (%1 \u00d7 %2 texels; at most %3)"),
    QT_TRANSLATE_NOOP("Errors", "Picture has too many scans (%1; at most %2)"),
    QT_TRANSLATE_NOOP("Errors", "Picture takes too long to decode (more than %1 s)"),
    QT_TRANSLATE_NOOP("Errors", "%1 image is not valid"),
};

// `form` with each %N replaced by parts[N - 1].
QString Filled(const QString &form, const QStringList &parts)
{
    QString text;
    for (qsizetype i = 0; i < form.size(); ++i) {
        const qsizetype number = i + 1 < form.size() && form[i] == '%' ? form[i + 1].digitValue() : -1;
        if (number >= 1 && number <= parts.size()) {
            text += parts[number - 1];
            ++i;
        } else {
            text += form[i];
        }
    }
    return text;
}

// Loads `name`_`language`.qm from `folder` and installs it; false when there is none.
bool InstallCatalogue(const QString &name, const QString &language, const QString &folder)
{
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(name + '_' + language, folder) && QCoreApplication::installTranslator(translator))
        return true;
    delete translator;
    return false;
}
} // namespace

QString TranslatedMessage(const QString &message)
{
    const QByteArray source = message.toUtf8();
    const QString whole = QCoreApplication::translate("Errors", source.constData());
    if (whole != message)
        return whole;
    for (const char *form : CoreMessageForms) {
        const QString english = QString::fromUtf8(form);
        QString expression = QRegularExpression::escape(english);
        expression.replace(QRegularExpression(QStringLiteral("\\\\%\\d")), QStringLiteral("(.*)"));
        const QRegularExpressionMatch match =
            QRegularExpression('^' + expression + '$', QRegularExpression::DotMatchesEverythingOption).match(message);
        if (!match.hasMatch())
            continue;
        QStringList parts = match.capturedTexts();
        parts.removeFirst();
        return Filled(QCoreApplication::translate("Errors", form), parts);
    }
    return message;
}

QString InstallTranslations(const QLocale &locale)
{
    for (const QString &uiLanguage : locale.uiLanguages()) {
        // "de-DE" and "de" both name the German catalogue.
        const QString language = QLocale(uiLanguage).name().section('_', 0, 0);
        if (language == QLatin1String("en"))
            return {};
        if (InstallCatalogue(QStringLiteral("texelvue"), language, CatalogueFolder())) {
            InstallCatalogue(QStringLiteral("qtbase"), language, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
            return language;
        }
    }
    return {};
}
