#pragma once
// "opt.dat" and "poz.cfg": one line of blank-separated values, no line end.
// Readers use ValueReader directly, one value at a time, so that each value
// takes effect right after it is read.
//
// opt.dat fields: 1..6 colours (weekday, outline, week number, day heading,
// lesson text, progress caption), 7 refresh interval (the edit's text as typed),
// 8 week parity, 9 opacity, 10 weekend display, 11 autostart choice.
// poz.cfg: left, top.

#include <QByteArray>
#include <QString>
#include <array>

namespace dayloom {

struct OptionsText {
    std::array<qint32, 6> colours{};
    QString interval;   // written character for character
    qint32 weekParity = 0;
    qint32 opacity = 0;
    qint32 weekend = 0;
    qint32 autostart = 0;
};

QByteArray optionsBytes(const OptionsText& options);
void writeOptions(const QString& path, const OptionsText& options);

// The dialog's position edits, written as typed.
QByteArray positionBytes(QStringView x, QStringView y);
void writePosition(const QString& path, QStringView x, QStringView y);
// The widget's own position, from move mode.
void writePosition(const QString& path, qint32 left, qint32 top);

} // namespace dayloom
