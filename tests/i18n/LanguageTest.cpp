/*
 * Checks that languageFromEnvironment picks English or Russian from environment variables, one
 * table row per case. Each row's map stands in for the environment: the function reads variables
 * only through a lookup the test hands it. The rows cover an empty environment, the C and POSIX
 * locales, other languages, LC_ALL over LC_MESSAGES over LANG, and the LANGUAGE list.
 */
#include "i18n/Language.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using dayloom::i18n::Language;
using dayloom::i18n::languageFromEnvironment;

TEST(Language, ChosenFromTheLocaleAsQtReadsIt)
{
    // One row: the variables that are set, and the language they must yield.
    struct Case {
        std::map<std::string, std::string> env;
        Language expected;
    };
    // The empty map is the case where no variable is set at all, and it yields Russian.
    const Case cases[] = {
        {{}, Language::Russian},
        {{{"LANG", "C"}}, Language::Russian},
        {{{"LC_ALL", "C.UTF-8"}}, Language::Russian},
        {{{"LANG", "POSIX"}}, Language::Russian},
        {{{"LANG", "en_US.UTF-8"}}, Language::English},
        {{{"LANG", "en_GB"}}, Language::English},
        {{{"LANG", "ru_RU.UTF-8"}}, Language::Russian},
        // Every other language gets English: the student reads that more likely than Russian.
        {{{"LANG", "de_DE.UTF-8"}}, Language::English},
        {{{"LANG", "uk_UA.UTF-8"}}, Language::English},
        {{{"LC_ALL", "ja_JP.eucJP"}}, Language::English},
        // LC_ALL over LC_MESSAGES over LANG.
        {{{"LC_ALL", "en_US.UTF-8"}, {"LANG", "ru_RU.UTF-8"}}, Language::English},
        {{{"LC_ALL", "ru_RU.UTF-8"}, {"LC_MESSAGES", "en_US.UTF-8"}}, Language::Russian},
        {{{"LC_MESSAGES", "en_US.UTF-8"}, {"LANG", "ru_RU.UTF-8"}}, Language::English},
        // LANGUAGE: the first preference this program has wins...
        {{{"LANGUAGE", "en"}, {"LANG", "ru_RU.UTF-8"}}, Language::English},
        {{{"LANGUAGE", "de:en"}, {"LANG", "de_DE.UTF-8"}}, Language::English},
        {{{"LANGUAGE", "ru:en"}, {"LANG", "en_US.UTF-8"}}, Language::Russian},
        {{{"LANGUAGE", "fr"}, {"LANG", "en_US.UTF-8"}}, Language::English},
        {{{"LANGUAGE", "uk:ru"}, {"LANG", "uk_UA.UTF-8"}}, Language::Russian},
        // ...and none of it spoken here: the locale decides.
        {{{"LANGUAGE", "fr:de"}, {"LANG", "ru_RU.UTF-8"}}, Language::Russian},
        {{{"LANGUAGE", "fr:de"}, {"LANG", "de_DE.UTF-8"}}, Language::English},
        // ...but not under the C locale, as gettext has it.
        {{{"LANGUAGE", "en"}, {"LC_ALL", "C"}}, Language::Russian},
        {{{"LANGUAGE", "en"}}, Language::Russian},
    };
    for (const Case& c : cases) {
        // A name the row does not set gives a default-constructed QString. A set name gives its
        // value converted from std::string.
        const auto variable = [&c](const char* name) {
            const auto found = c.env.find(name);
            return found == c.env.end() ? QString() : QString::fromStdString(found->second);
        };
        // The row's variables as "NAME=value " pairs, in the map's alphabetical order. They are
        // printed with a failed check so the failing row can be told apart.
        std::string described;
        for (const auto& [name, value] : c.env)
            described += name + "=" + value + " ";
        // EXPECT_EQ rather than ASSERT_EQ, so one failing row does not stop the remaining rows
        // from running.
        EXPECT_EQ(languageFromEnvironment(variable), c.expected) << described;
    }
}
