#pragma once
// "urok.dat": the lessons of two alternating weeks as numbered lines.
//   lines 25*w + 5*d .. +4   week w (0, 1), Monday..Friday d (0..4), one day block
//   line 50 + w              caption of week w
//   lines 52, 53             empty
//   lines 54 + 5*w .. +4     Saturday of week w
// Readers need lines 0..62 at most, so reading stops after line 63.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>

namespace dayloom {

class Change;

inline constexpr int kLessonTableLines = 64;

// The lines of one day block: one per lesson slot the widget shows, and a
// fifth that nothing shows but every save keeps.
inline constexpr int kDayBlockLines = 5;
inline constexpr int kLessonSlotsPerDay = 4;

// First line of the day block of week w (0/1) and school day d (0 Monday .. 5 Saturday).
constexpr int dayBlockStart(int week, int day)
{
    return day == 5 ? 54 + kDayBlockLines * week : 25 * week + kDayBlockLines * day;
}
// The line of lesson slot s (0 .. kDayBlockLines - 1) of week w, school day d.
constexpr int lessonLine(int week, int day, int slot)
{
    return dayBlockStart(week, day) + slot;
}
constexpr int weekCaptionLine(int week)
{
    return 50 + week;
}
// Where the day block of week w, school day d stands in LessonTableContent::days.
constexpr int contentDayIndex(int week, int day)
{
    return day == 5 ? 10 + week : 5 * week + day;
}

class LessonTable {
public:
    LessonTable() = default;

    // Lines end at CR LF, lone CR or lone LF; a last line without an end still
    // counts; an empty file has no lines. U+2028, U+2029 and U+0085 inside a
    // line read as a blank each. Only lines 0..63 are kept, and the
    // file is read no further than that. Throws FileOpenError for a missing or
    // unreadable file, or one that is no regular file (a pipe, a device).
    static LessonTable read(const QString& path);
    static LessonTable fromBytes(QByteArrayView bytes);

    int count() const { return int(lines_.size()); }
    // Throws ListError(n) for a line the table does not have.
    const QString& line(int n) const;
    // Line n, or an empty text when the table is shorter.
    QString lineOrEmpty(int n) const { return n >= 0 && n < count() ? lines_.at(n) : QString(); }

private:
    QStringList lines_;
    QString fileName_; // bare, for the errors; empty when read from bytes
};

// What the lesson editor saves. days[] is in file order (contentDayIndex): week 1
// Monday..Friday (0..4), week 2 Monday..Friday (5..9), week 1 Saturday (10), week
// 2 Saturday (11). Each day is padded with empty lines to five, or cut at five.
struct LessonTableContent {
    std::array<QStringList, 12> days;
    QString caption1;
    QString caption2;
};

// The 64 lines, CR LF after each. A line break inside a given line is
// written as a blank, so the file always has exactly 64 lines.
QByteArray lessonTableBytes(const LessonTableContent& content);
void writeLessonTable(const QString& path, const LessonTableContent& content);
// The same, in the program folder as part of a change of the history.
void writeLessonTable(Change& change, const LessonTableContent& content);

} // namespace dayloom
