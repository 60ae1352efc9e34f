#include "Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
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
