#pragma once
// Reads one line of a small data file field by field, as the files spell
// their lines: blanks are spaces and tabs, digits are ASCII digits only (not
// the digits of every script). Plain code rather than regular expressions:
// the expression engine and its compiled patterns would stay in the memory of
// the widget, which reads these files at every refresh.

#include <QStringView>

namespace dayloom {

class LineScanner {
public:
    explicit LineScanner(QStringView line) : line_(line) {}

    // Skips spaces and tabs; true when there was at least one.
    bool blanks()
    {
        const qsizetype start = pos_;
        while (pos_ < line_.size() && (line_[pos_] == u' ' || line_[pos_] == u'\t'))
            ++pos_;
        return pos_ > start;
    }

    // A run of at least `least` and at most `most` digits, followed by no
    // further digit; empty (and nothing taken) otherwise.
    QStringView digits(qsizetype least, qsizetype most)
    {
        qsizetype end = pos_;
        while (end < line_.size() && isDigit(line_[end]))
            ++end;
        const qsizetype count = end - pos_;
        if (count < least || count > most)
            return {};
        const QStringView run = line_.mid(pos_, count);
        pos_ = end;
        return run;
    }

    // The text itself, exactly; false (and nothing taken) otherwise.
    bool literal(QStringView text)
    {
        if (!line_.mid(pos_).startsWith(text))
            return false;
        pos_ += text.size();
        return true;
    }

    // Nothing but blanks is left.
    bool atEnd()
    {
        blanks();
        return pos_ == line_.size();
    }

private:
    static bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

    QStringView line_;
    qsizetype pos_ = 0;
};

} // namespace dayloom
