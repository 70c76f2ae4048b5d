#pragma once
// The widget's options, the eleven values of "opt.dat", and the table that
// says for each one, once, where it stands in the line, what it is called,
// what it may hold, what a fresh install holds and how it is written. Every
// reader and writer of the file, the settings dialog included, goes through
// the table and the typed value below; nothing else knows a field's place.
// The file itself is read and written in data/OptionsFile.h.

#include <QString>
#include <QtGlobal>

#include <array>
#include <limits>

namespace dayloom {

// The fields of "opt.dat" in file order: each one is the line's (field + 1)th value.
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
inline constexpr int kOptionCount = 11;

// The options as one typed value. A value read past the end of the file is 0,
// so a value made here starts with every field 0 and an empty interval.
struct Options {
    qint32 weekdayColour = 0;  // the weekday name
    qint32 outlineColour = 0;  // the outline around the weekday
    qint32 weekColour = 0;     // the week caption
    qint32 headingColour = 0;  // the today/tomorrow headings
    qint32 lessonsColour = 0;  // the lesson lines
    qint32 progressColour = 0; // the caption above the week progress bar
    // Seconds between two refreshes: the settings' edit text, written
    // character for character (it may be empty, or no number at all); read
    // back as its number, in decimal.
    QString interval;
    qint32 weekParity = 0; // 0 the first week, any other the second
    qint32 opacity = 0;    // 0 invisible .. 255 opaque
    qint32 weekend = 0;    // 0 shown on weekends, 1 not
    qint32 autostart = 0;  // 0 starts with the session, 1 not

    // What a fresh install holds (the table's last column).
    static Options fresh();

    friend bool operator==(const Options&, const Options&) = default;
};

// How a field is written and what the settings dialog keeps it as.
enum class OptionKind {
    Colour, // a stored colour (a chosen one 0x00BBGGRR, a system one negative), kept as is
    Text,   // the interval: text as typed, read back as its number
    Choice, // a choice's index: -1 none, 0 the first, 1 the second
    Level,  // 0..255
};

struct OptionRow {
    OptionField field;
    // The field's name in the code, the tools and the tests.
    const char* name;
    // What the student reads for it (context "dayloom::Options").
    const char* title;
    OptionKind kind;
    // Where the typed value keeps it: a number, or (the interval) a text.
    qint32 Options::*number;
    QString Options::*text;
    // The range the settings dialog shows and saves; a value read from the
    // file beyond it is shown at the nearer end. The widget's refresh takes
    // any value and says itself what one out of range means.
    qint32 min;
    qint32 max;
    // A fresh install's value.
    qint32 fresh;
};

inline constexpr qint32 kAnyMin = std::numeric_limits<qint32>::min();
inline constexpr qint32 kAnyMax = std::numeric_limits<qint32>::max();

// clang-format off
inline constexpr std::array<OptionRow, kOptionCount> kOptionTable{{
    {OptionField::WeekdayColour, "weekdayColour", QT_TRANSLATE_NOOP("dayloom::Options", "the “Weekday” color"),
     OptionKind::Colour, &Options::weekdayColour, nullptr, kAnyMin, kAnyMax, 4219135},
    {OptionField::OutlineColour, "outlineColour", QT_TRANSLATE_NOOP("dayloom::Options", "the “Outline” color"),
     OptionKind::Colour, &Options::outlineColour, nullptr, kAnyMin, kAnyMax, 4219135},
    {OptionField::WeekColour, "weekColour", QT_TRANSLATE_NOOP("dayloom::Options", "the “Week No.” color"),
     OptionKind::Colour, &Options::weekColour, nullptr, kAnyMin, kAnyMax, 16777215},
    {OptionField::HeadingColour, "headingColour", QT_TRANSLATE_NOOP("dayloom::Options", "the “Today/tomorrow” color"),
     OptionKind::Colour, &Options::headingColour, nullptr, kAnyMin, kAnyMax, 5953279},
    {OptionField::LessonsColour, "lessonsColour", QT_TRANSLATE_NOOP("dayloom::Options", "the “Timetable” color"),
     OptionKind::Colour, &Options::lessonsColour, nullptr, kAnyMin, kAnyMax, 16777215},
    {OptionField::ProgressColour, "progressColour", QT_TRANSLATE_NOOP("dayloom::Options", "the “Until the end...” color"),
     OptionKind::Colour, &Options::progressColour, nullptr, kAnyMin, kAnyMax, 16777215},
    {OptionField::Interval, "interval", QT_TRANSLATE_NOOP("dayloom::Options", "refresh interval"),
     OptionKind::Text, nullptr, &Options::interval, kAnyMin, kAnyMax, 60},
    {OptionField::WeekParity, "weekParity", QT_TRANSLATE_NOOP("dayloom::Options", "week"),
     OptionKind::Choice, &Options::weekParity, nullptr, -1, 1, 0},
    {OptionField::Opacity, "opacity", QT_TRANSLATE_NOOP("dayloom::Options", "opacity"),
     OptionKind::Level, &Options::opacity, nullptr, 0, 255, 230},
    {OptionField::Weekend, "weekend", QT_TRANSLATE_NOOP("dayloom::Options", "show on weekends"),
     OptionKind::Choice, &Options::weekend, nullptr, -1, 1, 0},
    {OptionField::Autostart, "autostart", QT_TRANSLATE_NOOP("dayloom::Options", "autostart"),
     OptionKind::Choice, &Options::autostart, nullptr, -1, 1, 1},
}};
// clang-format on

constexpr const OptionRow& optionRow(OptionField field)
{
    return kOptionTable[size_t(field)];
}

// The colour fields in file order, as the widget and the settings number their colours.
inline constexpr int kColourCount = [] {
    int n = 0;
    for (const OptionRow& option : kOptionTable)
        n += option.kind == OptionKind::Colour ? 1 : 0;
    return n;
}();
inline constexpr std::array<OptionField, kColourCount> kColourFields = [] {
    std::array<OptionField, kColourCount> colours{};
    size_t n = 0;
    for (const OptionRow& option : kOptionTable) {
        if (option.kind == OptionKind::Colour)
            colours[n++] = option.field;
    }
    return colours;
}();

// Where a colour field stands among kColourFields; -1 for any other field.
constexpr int colourIndex(OptionField field)
{
    for (size_t i = 0; i < kColourFields.size(); ++i) {
        if (kColourFields[i] == field)
            return int(i);
    }
    return -1;
}

// The field's value as the line holds it: a number in decimal, the interval's text as it stands.
QString optionText(const Options& options, OptionField field);
// Sets the field from such a text: a number field takes the text's integer
// value, 0 when it holds none; the interval takes the text.
void setOptionText(Options& options, OptionField field, const QString& text);
// Sets the field from a value read from the file (the interval to its decimal text).
void setOptionValue(Options& options, OptionField field, qint32 value);
// Brings a number field into the table's range, to the nearer end.
void keepInRange(Options& options, OptionField field);

// The fields of "poz.cfg", the widget's saved place, in file order.
enum class PositionField { Left, Top };

struct PositionSpec {
    PositionField field;
    const char* name;
    const char* title; // context "dayloom::Options"
};

inline constexpr std::array<PositionSpec, 2> kPositionTable{{
    {PositionField::Left, "left", QT_TRANSLATE_NOOP("dayloom::Options", "position X")},
    {PositionField::Top, "top", QT_TRANSLATE_NOOP("dayloom::Options", "position Y")},
}};

// What the student reads for a field, in the interface language.
QString optionTitle(OptionField field);
QString positionTitle(PositionField field);

} // namespace dayloom
