/*
 * Loads the CSES module from the program's folder and passes each timetable call through its
 * function table. Each wrapper hands the module an empty error text and turns a false return into
 * a thrown Error carrying the module's reason, so callers see exceptions even though none cross
 * the table. Every wrapper resolves the module again through loadCsesModule.
 */
#include "exchange/CsesModule.h"

#include "exchange/CsesModuleApi.h"
#include "io/Errors.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace dayloom {

const cses_module::Functions& loadCsesModule(const QString& folder)
{
    const QString path = QDir(folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder)
                             .filePath(QLatin1String(cses_module::kFileName));
    const QString shown = QDir::toNativeSeparators(path);
    // Checked before loading so that a missing file gets its own message instead of the loader's
    // text.
    if (!QFileInfo::exists(path))
        throw Error(QCoreApplication::translate("dayloom::CsesModule",
                                                "CSES import and export need the file %1, which is missing. "
                                                "Unpack the program folder again.")
                        .arg(shown));
    // Never unloaded: a text it handed over may point into it.
    QLibrary library(path);
    // resolve() loads the library itself and gives null both when it will not load and when the
    // symbol is absent; errorString() then says which.
    const auto entry = reinterpret_cast<cses_module::Entry>(library.resolve(cses_module::kEntry));
    if (!entry)
        throw Error(QCoreApplication::translate("dayloom::CsesModule", "CSES import and export cannot be loaded: %1")
                        .arg(library.errorString()));
    const cses_module::Functions* functions = entry();
    // A table of another kVersion may be laid out differently, so calling through it is refused
    // before any pointer is read.
    if (!functions || functions->version != cses_module::kVersion)
        throw Error(QCoreApplication::translate("dayloom::CsesModule",
                                                "CSES import and export cannot be loaded: %1 belongs to another "
                                                "version of the program. Unpack the program folder again.")
                        .arg(shown));
    return *functions;
}

namespace timetable {
inline namespace by_module {

namespace {

// Only `done` decides; the text is whatever the module wrote into `error`.
void check(bool done, const QString& error)
{
    if (!done)
        throw Error(error);
}

} // namespace

void exportCses(const QString& folder, const QString& file)
{
    QString error;
    check(loadCsesModule().exportCses(folder, file, error), error);
}

void exportCses(const QString& folder, const QString& file, int version)
{
    QString error;
    check(loadCsesModule().exportCsesVersion(folder, file, version, error), error);
}

QStringList overfullDays(const QString& file)
{
    QStringList days;
    QString error;
    check(loadCsesModule().overfullDays(file, days, error), error);
    return days;
}

QStringList importCses(const QString& file, const QString& folder, bool keepFirstFour)
{
    QStringList notes;
    QString error;
    check(loadCsesModule().importCses(file, folder, keepFirstFour, notes, error), error);
    return notes;
}

Cses::Import readCsesImport(const QString& file, const QString& folder, bool keepFirstFour)
{
    // The module fills this default Import in place; on failure it is dropped with the thrown
    // Error.
    Cses::Import timetable;
    QString error;
    check(loadCsesModule().readCses(file, folder, keepFirstFour, timetable, error), error);
    return timetable;
}

} // namespace by_module
} // namespace timetable

} // namespace dayloom
