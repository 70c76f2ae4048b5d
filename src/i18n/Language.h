#pragma once
// The interface language: English for an English locale, Russian for a
// Russian one and for every other (C and POSIX included), so that nothing
// changes for the students who have used the widget in Russian all along.

#include <QString>

#include <functional>

namespace dayloom::i18n {

enum class Language { Russian, English };

// Reads the locale as Qt does on Unix: LANGUAGE (a list, first preference
// first, ignored under the C locale as gettext ignores it), then the first
// set of LC_ALL, LC_MESSAGES and LANG. The first entry that names English or
// Russian decides. `variable` returns the value of an environment variable.
Language languageFromEnvironment(const std::function<QString(const char*)>& variable);
Language languageFromEnvironment();

// "ru" or "en", as the translation files are named.
QString languageCode(Language language);

} // namespace dayloom::i18n
