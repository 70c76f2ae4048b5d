#pragma once
// The translators of the interface: ours, embedded in the program, and Qt's
// own (file chooser, colour chooser, standard buttons, the edit menus of text
// fields), from the program folder's translations/ (a release folder carries
// them) or else from Qt's translation folder.

#include "i18n/Language.h"

namespace dayloom::i18n {

// Installs the translators of `language` into the running application,
// replacing those installed before (windows made before keep their texts);
// call it right after the application object is made, before any window.
// Returns the language installed.
Language installTranslations(Language language);
Language installTranslations(); // the language of the environment

// The language installed, Russian before any.
Language currentLanguage();

} // namespace dayloom::i18n
