#pragma once
// "opt.dat" and "poz.cfg": one line of blank-separated values, no line end.
// This file is the one place that knows their field order. The readers hand
// each value over as soon as it is read, so that it takes effect at once: a
// bad value later on leaves the earlier ones applied.
//
// opt.dat fields: 1..6 colours (weekday, outline, week number, day heading,
// lesson text, progress caption), 7 refresh interval (the edit's text as typed),
// 8 week parity, 9 opacity, 10 weekend display, 11 autostart choice.
// poz.cfg: left, top.

#include <QByteArray>
#include <QString>
#include <array>
#include <functional>

namespace dayloom {

class Change;

struct OptionsText {
    std::array<qint32, 6> colours{};
    QString interval; // written character for character
    qint32 weekParity = 0;
    qint32 opacity = 0;
    qint32 weekend = 0;
    qint32 autostart = 0;
};

// The fields of opt.dat in file order.
enum class OptionField {
    WeekdayColour,
    OutlineColour,
    WeekColour,
    HeadingColour,
    LessonsColour,
    ProgressColour,
    Interval,
    WeekParity,
    Opacity,
    Weekend,
    Autostart,
};

// Reads opt.dat up to and including `last` by the reading rule, handing each
// value to `take` right after it is read. Throws InOutError (2 missing file,
// 106 bad number, or whatever ValueReader::next reports past the end) at the
// first value it cannot read; `take` has had every value before it.
void readOptions(const QString& path, OptionField last, const std::function<void(OptionField, qint32)>& take);

// The fields of poz.cfg in file order.
enum class PositionField { Left, Top };

// Reads poz.cfg as readOptions reads opt.dat.
void readPosition(const QString& path, const std::function<void(PositionField, qint32)>& take);

QByteArray optionsBytes(const OptionsText& options);
void writeOptions(const QString& path, const OptionsText& options);
// The same, in the program folder as part of a change of the history.
void writeOptions(Change& change, const OptionsText& options);

// The dialog's position edits, written as typed.
QByteArray positionBytes(QStringView x, QStringView y);
void writePosition(const QString& path, QStringView x, QStringView y);
// The widget's own position, from move mode.
void writePosition(const QString& path, qint32 left, qint32 top);
void writePosition(Change& change, qint32 left, qint32 top);

} // namespace dayloom
