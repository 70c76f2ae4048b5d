#include "i18n/Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QList>
#include <QTranslator>

namespace dayloom::i18n {

namespace {

Language installed = Language::Russian;
QList<QTranslator*> translators; // ours and Qt's, as installed

// Qt's own texts: the program folder first, so that a release folder uses
// the translations that match the Qt it carries.
void installQtTranslations(const QString& code)
{
    const QStringList folders{QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations")),
                              QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
    auto* qt = new QTranslator(QCoreApplication::instance());
    for (const QString& folder : folders) {
        if (qt->load(QStringLiteral("qtbase_") + code, folder)) {
            QCoreApplication::installTranslator(qt);
            translators.append(qt);
            return;
        }
    }
    delete qt;
}

} // namespace

Language installTranslations(Language language)
{
    if (!QCoreApplication::instance())
        return installed;
    for (QTranslator* t : std::as_const(translators)) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
    translators.clear();
    installed = language;
    const QString code = languageCode(language);
    // English is the language of the sources; Qt's texts are English too.
    // Qt's go in first: the translator installed last is asked first, so
    // our texts are found in ours without reading through Qt's table.
    if (language != Language::English)
        installQtTranslations(code);
    auto* ours = new QTranslator(QCoreApplication::instance());
    if (ours->load(QStringLiteral(":/i18n/dayloom_") + code)) {
        QCoreApplication::installTranslator(ours);
        translators.append(ours);
    } else
        delete ours;
    return installed;
}

Language installTranslations()
{
    return installTranslations(languageFromEnvironment());
}

Language currentLanguage()
{
    return installed;
}

} // namespace dayloom::i18n
