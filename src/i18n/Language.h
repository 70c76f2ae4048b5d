#pragma once
// The interface language: Russian for a Russian locale and for none (C,
// POSIX or unset, so that nothing changes for the students who have used the
// widget in Russian all along), English for every other language. LANGUAGE,
// a list of wanted languages, is followed first, as gettext does.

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
