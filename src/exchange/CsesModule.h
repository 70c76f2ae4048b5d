#pragma once
// The CSES import and export as the widget has them: the same calls as in
// TimetableFiles.h, made through the module dayloom-cses.so in the program's
// folder (CsesModuleApi.h), so that yaml-cpp is mapped only once a student
// imports or exports. The module is loaded at the first call and kept for
// the rest of the run. A file that includes both headers gets ambiguous
// calls, as it should: it is built with one or the other.

#include "exchange/Cses.h"
#include "exchange/TimetableFolder.h"

#include <QString>
#include <QStringList>

namespace dayloom {

namespace cses_module {
struct Functions;
}

// The module in `folder`, the program's own when empty. Throws Error saying
// what to do when it is missing, will not load or is of another version.
const cses_module::Functions& loadCsesModule(const QString& folder = QString());

namespace timetable {
inline namespace by_module {

// As in TimetableFiles.h, with the module of the program's folder; each also
// throws Error when that cannot be loaded.
void exportCses(const QString& folder, const QString& file);
void exportCses(const QString& folder, const QString& file, int version);
QStringList overfullDays(const QString& file);
QStringList importCses(const QString& file, const QString& folder, bool keepFirstFour);
Cses::Import readCsesImport(const QString& file, const QString& folder, bool keepFirstFour);

} // namespace by_module
} // namespace timetable

} // namespace dayloom
