#include "Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QTranslator>

#include <optional>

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
    QT_TRANSLATE_NOOP("Errors", "A grid of modes has 2, 3 or 4 panes"),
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
    // A grid of modes' list that ParseModeGrid cannot read.
    QT_TRANSLATE_NOOP("Errors", "not a sampling mode: '%1'"),
    QT_TRANSLATE_NOOP("Errors", "not a max anisotropy of %1: '%2'"),
    QT_TRANSLATE_NOOP("Errors", "not a sample count of %1: '%2'"),
    QT_TRANSLATE_NOOP("Errors", "%1 takes no count: '%2'"),
    QT_TRANSLATE_NOOP("Errors", "a grid has 2, 3 or 4 modes, not %1"),
};

// The GPU side's messages (src/gpu, plain C++ with no catalogue of its
// own), whole, as the parts of others, and the bounds a pixel breaks.
[[maybe_unused]] constexpr const char *GpuMessages[] = {
    QT_TRANSLATE_NOOP("Gpu", "EGL: no surfaceless platform (Mesa's EGL_MESA_platform_surfaceless is missing)"),
    QT_TRANSLATE_NOOP("Gpu", "EGL: no eglGetPlatformDisplayEXT"),
    QT_TRANSLATE_NOOP("Gpu", "EGL: the display cannot make a context without a surface"),
    QT_TRANSLATE_NOOP("Gpu", "the surfaceless display"),
    QT_TRANSLATE_NOOP("Gpu", "an OpenGL ES 3.0 context"),
    QT_TRANSLATE_NOOP("Gpu", "Qt: the OpenGL context is older than 3.3 (ES 3.0)"),
    QT_TRANSLATE_NOOP("Gpu", "Qt: the OpenGL context cannot be made current on the offscreen surface"),
    QT_TRANSLATE_NOOP("Gpu", "the program's set-up"),
    QT_TRANSLATE_NOOP("Gpu", "the framebuffer object"),
    QT_TRANSLATE_NOOP("Gpu", "the texture's upload"),
    QT_TRANSLATE_NOOP("Gpu", "the filter's settings"),
    QT_TRANSLATE_NOOP("Gpu", "the drawing"),
    QT_TRANSLATE_NOOP("Gpu", "the reading back"),
    QT_TRANSLATE_NOOP("Gpu", "this driver has no anisotropic filtering (GL_EXT_texture_filter_anisotropic)"),
    QT_TRANSLATE_NOOP("Gpu", "Texelvue's pyramid has more levels than OpenGL's: use the driver's pyramid"),
    QT_TRANSLATE_NOOP("Gpu", "the coverage"),
    QT_TRANSLATE_NOOP("Gpu", "the texels"),
    QT_TRANSLATE_NOOP("Gpu", "the filter's value"),
    QT_TRANSLATE_NOOP("Gpu", "unknown"), // a renderer or version the driver does not name
};

// The GPU side's messages with parts of their own; the parts that are
// messages themselves ("OpenGL: the drawing failed (error 0x0505)") are put
// back in the user's language too.
constexpr const char *GpuMessageForms[] = {
    QT_TRANSLATE_NOOP("Gpu", "No OpenGL context: %1"),
    QT_TRANSLATE_NOOP("Gpu", "EGL: %1 failed (%2)"),
    QT_TRANSLATE_NOOP("Gpu", "Qt: the platform '%1' gives no OpenGL context"),
    QT_TRANSLATE_NOOP("Gpu", "OpenGL: %1"),
    QT_TRANSLATE_NOOP("Gpu", "a shader does not compile: %1"),
    QT_TRANSLATE_NOOP("Gpu", "the shaders do not link: %1"),
    QT_TRANSLATE_NOOP("Gpu", "a picture of %1 x %2 pixels is beyond this driver's %3 a side"),
    QT_TRANSLATE_NOOP("Gpu", "a texture of %1 x %2 texels is beyond this driver's %3 a side"),
    QT_TRANSLATE_NOOP("Gpu", "the framebuffer object is incomplete (%1)"),
    QT_TRANSLATE_NOOP("Gpu", "the context has no %1"),
    QT_TRANSLATE_NOOP("Gpu", "%1 failed (error %2)"),
    QT_TRANSLATE_NOOP("Gpu", "Texelvue's pyramid of a %1 x %2 texture has a level of %3 x %4 texels where "
                             "OpenGL's has %5 x %6 (OpenGL halves rounding down): use the driver's pyramid"),
    QT_TRANSLATE_NOOP("Gpu", "OpenGL draws %1, not %2"),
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

// The parts of `message` when it is `form` filled in; none when it is not.
std::optional<QStringList> PartsOf(const char *form, const QString &message)
{
    QString expression = QRegularExpression::escape(QString::fromUtf8(form));
    expression.replace(QRegularExpression(QStringLiteral("\\\\%\\d")), QStringLiteral("(.*)"));
    const QRegularExpressionMatch match =
        QRegularExpression('^' + expression + '$', QRegularExpression::DotMatchesEverythingOption).match(message);
    if (!match.hasMatch())
        return std::nullopt;
    QStringList parts = match.capturedTexts();
    parts.removeFirst();
    return parts;
}
} // namespace

QString TranslatedMessage(const QString &message)
{
    const QByteArray source = message.toUtf8();
    for (const char *context : {"Errors", "Gpu"})
        if (const QString whole = QCoreApplication::translate(context, source.constData()); whole != message)
            return whole;
    for (const char *form : CoreMessageForms)
        if (const std::optional<QStringList> parts = PartsOf(form, message))
            return Filled(QCoreApplication::translate("Errors", form), *parts);
    for (const char *form : GpuMessageForms)
        if (std::optional<QStringList> parts = PartsOf(form, message)) {
            for (QString &part : *parts)
                part = TranslatedMessage(part);
            return Filled(QCoreApplication::translate("Gpu", form), *parts);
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
