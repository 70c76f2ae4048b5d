#pragma once
// What the CSES module (dayloom-cses.so, beside the programs) offers the
// widget: the CSES part of TimetableFiles.h, built with yaml-cpp into a
// module of its own so that the widget maps neither until the student
// imports or exports a timetable. Both sides are built from this header in
// one tree; the version refuses a module whose table is laid out otherwise.
// No exception crosses the table: each function catches its own and hands
// the text over.

#include "exchange/Cses.h"

#include <QString>
#include <QStringList>

namespace dayloom::cses_module {

// Raised whenever a function of the table changes.
inline constexpr int kVersion = 3;
// The module's file name and the one symbol it exports.
inline constexpr char kFileName[] = "dayloom-cses.so";
inline constexpr char kEntry[] = "dayloom_cses_module";

// Each returns true, or false with the reason, for the student, in `error`.
struct Functions {
    int version;
    bool (*exportCses)(const QString& folder, const QString& file, QString& error);
    bool (*overfullDays)(const QString& file, QStringList& days, QString& error);
    bool (*importCses)(const QString& file, const QString& folder, bool keepFirstFour, QStringList& notes,
                       QString& error);
    bool (*exportCsesVersion)(const QString& folder, const QString& file, int version, QString& error);
    bool (*readCses)(const QString& file, const QString& folder, bool keepFirstFour, Cses::Import& timetable,
                     QString& error);
};

using Entry = const Functions* (*)();

} // namespace dayloom::cses_module
