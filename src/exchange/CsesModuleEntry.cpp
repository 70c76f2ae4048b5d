// The CSES module's side of CsesModuleApi.h: the functions of
// TimetableFiles.h with their errors turned into texts. Our error classes
// exist once in the module and once in the widget, so they stop here; what
// the C++ runtime throws (std::bad_alloc) is one class for both and passes.

#include "exchange/CsesModuleApi.h"
#include "exchange/TimetableFiles.h"
#include "io/Errors.h"

namespace dayloom::cses_module {

namespace {

template <typename Work>
bool guarded(QString& error, Work work)
{
    try {
        work();
        return true;
    } catch (const Error& e) {
        error = e.text();
    }
    return false;
}

bool exportCses(const QString& folder, const QString& file, QString& error)
{
    return guarded(error, [&] { timetable::exportCses(folder, file); });
}

bool overfullDays(const QString& file, QStringList& days, QString& error)
{
    return guarded(error, [&] { days = timetable::overfullDays(file); });
}

bool importCses(const QString& file, const QString& folder, bool keepFirstFour, QStringList& notes, QString& error)
{
    return guarded(error, [&] { notes = timetable::importCses(file, folder, keepFirstFour); });
}

bool exportCsesVersion(const QString& folder, const QString& file, int version, QString& error)
{
    return guarded(error, [&] { timetable::exportCses(folder, file, version); });
}

bool readCses(const QString& file, const QString& folder, bool keepFirstFour, Cses::Import& timetable, QString& error)
{
    return guarded(error, [&] { timetable = timetable::readCsesImport(file, folder, keepFirstFour); });
}

constexpr Functions kFunctions{kVersion, exportCses, overfullDays, importCses, exportCsesVersion, readCses};

} // namespace

} // namespace dayloom::cses_module

extern "C" Q_DECL_EXPORT const dayloom::cses_module::Functions* dayloom_cses_module()
{
    return &dayloom::cses_module::kFunctions;
}
