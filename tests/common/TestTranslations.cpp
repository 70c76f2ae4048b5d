// Every test program runs in the interface language of its environment, as
// the programs do: the Russian of the C locale unless a test sets another.
// Qt Test programs get the translators when their application object is
// made; GoogleTest programs without an application of their own get one.

#include "i18n/Translations.h"

#include <QCoreApplication>

#ifdef DAYLOOM_TEST_GTEST
#include <gtest/gtest.h>

#include <memory>

namespace {

class TranslatedApplication : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char name[] = "test";
            static char* argv[] = {name, nullptr};
            app_ = std::make_unique<QCoreApplication>(argc, argv);
        }
        dayloom::i18n::installTranslations();
    }

    // Before the program's statics go, Qt's among them.
    void TearDown() override { app_.reset(); }

private:
    std::unique_ptr<QCoreApplication> app_;
};

const auto* const registered = ::testing::AddGlobalTestEnvironment(new TranslatedApplication);

} // namespace
#endif

static void installTestTranslations()
{
    dayloom::i18n::installTranslations();
}
Q_COREAPP_STARTUP_FUNCTION(installTestTranslations)
