// The widget's CSES calls go through the module beside the program; what the
// student reads when it is missing or not what it should be.

#include "exchange/CsesModule.h"

#include "common/TestFiles.h"
#include "exchange/CsesModuleApi.h"
#include "io/Errors.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace dayloom;
using dayloom::testing::contentOf;
using dayloom::testing::writeBytes;

namespace {

const QString kBuiltModuleFolder = QStringLiteral(DAYLOOM_CSES_MODULE_DIR);

template <typename Call>
QString errorOf(Call call)
{
    try {
        call();
    } catch (const Error& e) {
        return e.text();
    }
    return QStringLiteral("<no error>");
}

} // namespace

TEST(CsesModule, TheBuiltModuleIsLoadedOnceAndWorks)
{
    const cses_module::Functions& module = loadCsesModule(kBuiltModuleFolder);
    EXPECT_EQ(module.version, cses_module::kVersion);
    EXPECT_EQ(&loadCsesModule(kBuiltModuleFolder), &module);

    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    writeBytes(folder + "urok.dat", QByteArray("x\r\n").repeated(80));
    QString error;
    ASSERT_TRUE(module.exportCses(folder, folder + "out.yaml", error)) << error.toStdString();
    EXPECT_TRUE(contentOf(folder + "out.yaml").startsWith("version: 1\n"));
    ASSERT_TRUE(module.exportCsesVersion(folder, folder + "out2.yaml", 2, error)) << error.toStdString();
    EXPECT_TRUE(contentOf(folder + "out2.yaml").startsWith("version: 2\n"));

    // The module's own errors arrive as texts, and nothing is written.
    writeBytes(folder + "bad.yaml", "version: 3\nsubjects: []\nschedules: []\n");
    const QByteArray lessons = contentOf(folder + "urok.dat");
    QStringList notes;
    EXPECT_FALSE(module.importCses(folder + "bad.yaml", folder, false, notes, error));
    EXPECT_TRUE(error.contains(QLatin1String("version"))) << error.toStdString();
    EXPECT_EQ(contentOf(folder + "urok.dat"), lessons);
}

TEST(CsesModule, RefusalsSayWhatIsWrong)
{
    QTemporaryDir dir;
    const QString module = dir.filePath(QLatin1String(cses_module::kFileName));
    const QString missing = errorOf([&] { loadCsesModule(dir.path()); });
    EXPECT_TRUE(missing.contains(QDir::toNativeSeparators(module))) << missing.toStdString();
    writeBytes(module, "not a library\n");
    const QString unloadable = errorOf([&] { loadCsesModule(dir.path()); });
    EXPECT_TRUE(unloadable.contains(module)) << unloadable.toStdString();
    EXPECT_NE(unloadable, missing);
}

// The calls the lesson editor makes look beside the program, and this test
// program has no module beside it: each says so, naming the file.
TEST(CsesModule, TheCallsLookBesideTheProgram)
{
    const QString expected = QDir::toNativeSeparators(
        QDir(QCoreApplication::applicationDirPath()).filePath(QLatin1String(cses_module::kFileName)));
    ASSERT_FALSE(QFile::exists(expected));
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    for (const QString& text : {errorOf([&] { timetable::exportCses(folder, folder + "out.yaml"); }),
                                errorOf([&] { timetable::overfullDays(folder + "in.yaml"); }),
                                errorOf([&] { timetable::importCses(folder + "in.yaml", folder, false); })})
        EXPECT_TRUE(text.contains(expected)) << text.toStdString();
}
