#include "app/program_language.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace velmora {

namespace {

// Where the build puts the program's compiled translations (velmora_de.qm, ...).
constexpr const char *kOwnTranslations = ":/i18n";

// Qt's catalogues for what the program shows of Qt: the dialogs and buttons, and the serial
// port's own error texts.
constexpr const char *kQtCatalogues[] = {"qtbase", "qtserialport"};

// Qt's translations come with the program on Windows (next to it, in translations/) and with
// Qt elsewhere.
QStringList qtTranslationFolders() {
    return {QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations")),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
}

bool isEnglishOrNone(const QLocale &locale) {
    return locale.language() == QLocale::English || locale.language() == QLocale::C;
}

void installQtCatalogue(QCoreApplication &app, const QLocale &locale, const char *catalogue) {
    for (const QString &folder : qtTranslationFolders()) {
        auto translator = std::make_unique<QTranslator>(&app);
        if (translator->load(locale, QLatin1String(catalogue), QStringLiteral("_"), folder)) {
            QCoreApplication::installTranslator(translator.release());
            return;
        }
    }
}

} // namespace

QString installProgramLanguage(QCoreApplication &app, const QStringList &languages) {
    for (const QString &language : languages) {
        const QLocale locale(language);
        if (isEnglishOrNone(locale))
            return {};
        auto own = std::make_unique<QTranslator>(&app);
        if (!own->load(locale, QStringLiteral("velmora"), QStringLiteral("_"),
                       QLatin1String(kOwnTranslations)))
            continue;
        const QString installed = own->language();
        QCoreApplication::installTranslator(own.release());
        for (const char *catalogue : kQtCatalogues)
            installQtCatalogue(app, locale, catalogue);
        return installed;
    }
    return {};
}

QString installProgramLanguage(QCoreApplication &app) {
    // LC_ALL=C, as scripts set it, means the program's own texts whatever LANGUAGE says.
    const QLocale system = QLocale::system();
    if (system.language() == QLocale::C)
        return {};
    return installProgramLanguage(app, system.uiLanguages());
}

} // namespace velmora
