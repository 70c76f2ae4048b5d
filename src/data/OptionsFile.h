#pragma once
// "opt.dat" and "poz.cfg": one line of blank-separated values, no line end.
// The readers hand each value over as soon as it is read, so that it takes
// effect at once: a bad value later on leaves the earlier ones applied. What
// each value of opt.dat is, and its place, is in the table of data/Options.h;
// poz.cfg holds left, top.

#include "data/Options.h"

#include <QByteArray>
#include <QString>
#include <functional>

namespace dayloom {

class Change;

// Reads opt.dat up to and including `last` by the reading rule, one value at
// a time: each value lands in its field of `into` and `read` is called with
// that field right after. Throws InOutError (2 missing file, 106 bad number,
// or whatever ValueReader::next reports past the end) at the first value it
// cannot read; `into` then holds every value before it, and `read` has had
// each of them.
void readOptions(const QString& path, OptionField last, Options& into,
                 const std::function<void(OptionField)>& read = {});
// The same as one value; the fields after `last` stay as Options starts them.
Options readOptions(const QString& path, OptionField last);

// Reads poz.cfg as readOptions reads opt.dat.
void readPosition(const QString& path, const std::function<void(PositionField, qint32)>& take);

// All eleven values in file order; the interval's text as it stands, each
// line break in it a blank.
QByteArray optionsBytes(const Options& options);
void writeOptions(const QString& path, const Options& options);
// The same, in the program folder as part of a change of the history.
void writeOptions(Change& change, const Options& options);

// The dialog's position edits, written as typed.
QByteArray positionBytes(QStringView x, QStringView y);
void writePosition(const QString& path, QStringView x, QStringView y);
// The widget's own position, from move mode.
void writePosition(const QString& path, qint32 left, qint32 top);
void writePosition(Change& change, qint32 left, qint32 top);

} // namespace dayloom
