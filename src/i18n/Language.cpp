#include "i18n/Language.h"

#include <QStringList>

#include <cstdlib>
#include <optional>

namespace dayloom::i18n {

namespace {

// "en_GB.UTF-8@euro" -> "en"; the C and POSIX locales name no language.
QString languageOf(const QString& locale)
{
    // A plain search: a regular expression here would load PCRE2 into every
    // program at start, for nothing else.
    QString name = locale.trimmed();
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (c == u'_' || c == u'.' || c == u'@' || c == u'-') {
            name.truncate(i);
            break;
        }
    }
    return name.toLower();
}

std::optional<Language> known(const QString& language)
{
    if (language == QLatin1String("en"))
        return Language::English;
    if (language == QLatin1String("ru"))
        return Language::Russian;
    return std::nullopt;
}

} // namespace

Language languageFromEnvironment(const std::function<QString(const char*)>& variable)
{
    QString locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = variable(name);
        if (!locale.isEmpty())
            break;
    }
    const QString base = languageOf(locale);
    if (locale.isEmpty() || base == QLatin1String("c") || base == QLatin1String("posix"))
        return Language::Russian;
    // LANGUAGE lists the languages wanted, first first; one the programs do
    // not speak gives way to the next. Past the list, the locale's own
    // language: Russian for Russian, English for every other.
    const QStringList wanted = variable("LANGUAGE").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString& entry : wanted) {
        if (const auto language = known(languageOf(entry)))
            return *language;
    }
    return base == QLatin1String("ru") ? Language::Russian : Language::English;
}

Language languageFromEnvironment()
{
    return languageFromEnvironment([](const char* name) { return QString::fromLocal8Bit(std::getenv(name)); });
}

QString languageCode(Language language)
{
    return language == Language::English ? QStringLiteral("en") : QStringLiteral("ru");
}

} // namespace dayloom::i18n
