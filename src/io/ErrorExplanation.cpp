/*
 * Turns the program's error objects into advice for the user, chosen by the error's dynamic type
 * and, for input/output errors, by their numeric code. explanationOf picks the text and returns an
 * empty one for types it does not know. shownText appends that text under the error's own text.
 * explainedText puts an optional context line above it and shows the error's own text only when
 * there is no explanation. All texts go through tr with the dayloom::ErrorExplanation context.
 */
#include "io/ErrorExplanation.h"

#include "io/Errors.h"
#include "io/FileLineError.h"
#include "io/MissingLineError.h"

#include <QCoreApplication>
#include <QStringList>

namespace dayloom {

namespace {

// Exists only to give the free functions here a tr() under the dayloom::ErrorExplanation
// translation context.
struct Text {
    Q_DECLARE_TR_FUNCTIONS(dayloom::ErrorExplanation)
};

QString inOutExplanation(int code, const QString& file)
{
    // Without a file name there is nothing to fill "%1" with, so one generic text serves for every
    // code.
    if (file.isEmpty())
        return Text::tr(
            "Dayloom could not read or write one of its files. Check the disk and your rights to the program "
            "folder, then try again.");
    switch (code) {
    case 2:
        return Text::tr(
                   "The file “%1” was not found in the program folder. Put it back there (from a copy, or from the "
                   "Dayloom release it came with) and try again.")
            .arg(file);
    case 3:
        return Text::tr(
                   "The name “%1” cannot be used in the program folder. Check that the folder still exists and that "
                   "its path is not too long.")
            .arg(file);
    case 4:
        return Text::tr(
                   "Too many files are open at once, so “%1” could not be opened. Close some programs and try again.")
            .arg(file);
    // 5 and 101 are also the codes saveFileAtomically throws for Qt's permission and resource
    // errors.
    case 5:
        return Text::tr(
                   "Access to “%1” in the program folder was refused. Check that it is a file, not a folder, and that "
                   "you may read and write it and the program folder.")
            .arg(file);
    // 100 and 106 describe the file's content, not a failure of the system.
    case 100:
        return Text::tr(
                   "The file “%1” ends before all its values. Put back a whole copy of it or add the missing values in "
                   "a text editor.")
            .arg(file);
    case 101:
        return Text::tr("The disk is full, so “%1” could not be written. Free some space on the disk and try again.")
            .arg(file);
    case 106:
        return Text::tr(
                   "The file “%1” holds something that is not a whole number. Open it in a text editor and correct "
                   "the value: the file holds only whole numbers, separated by blanks.")
            .arg(file);
    // Any other code, including other system error numbers, gets the general text with the file
    // name.
    default:
        return Text::tr(
                   "The system could not read or write “%1”. Check the disk and your rights to the program folder, "
                   "then try again.")
            .arg(file);
    }
}

// The original's English texts; everything else is the system's own.
bool isOriginal(const Error& e)
{
    // True for the six error types listed here; explainedText uses it to decide whether the
    // error's own text may stand in for a missing explanation.
    return dynamic_cast<const InOutError*>(&e) || dynamic_cast<const FileOpenError*>(&e)
           || dynamic_cast<const FileLineError*>(&e) || dynamic_cast<const ListError*>(&e)
           || dynamic_cast<const ConversionError*>(&e) || dynamic_cast<const ResourceError*>(&e);
}

} // namespace

QString explanationOf(const Error& e)
{
    const QString& file = e.fileName();
    // The checks run in this order and the first type that matches decides, which matters if one
    // of these types derives from another.
    if (const auto* io = dynamic_cast<const InOutError*>(&e))
        return inOutExplanation(io->code(), file);
    if (dynamic_cast<const FileOpenError*>(&e))
        return Text::tr("The file “%1” could not be opened. Check that it is there and that you may read it.")
            .arg(file);
    if (const auto* line = dynamic_cast<const FileLineError*>(&e))
        return Text::tr("Line %2 of the file “%1” is not written as the file needs it. Correct that line in a text "
                        "editor and try again.")
            .arg(file)
            .arg(line->line());
    if (dynamic_cast<const MissingLineError*>(&e))
        return Text::tr("The file “%1” has no week line: a Monday and its week, such as “2026-09-07 0”. Add one "
                        "in a text editor, or delete the file and set the weeks again in “School year”.")
            .arg(file);
    if (dynamic_cast<const ListError*>(&e)) {
        // A ListError without a file name speaks of the lesson table instead.
        if (file.isEmpty())
            return Text::tr("The lesson table has fewer lines than the timetable needs.");
        return Text::tr(
                   "The file “%1” has fewer lines than the timetable needs. Put back a whole copy of it or add the "
                   "missing lines in a text editor.")
            .arg(file);
    }
    if (dynamic_cast<const ConversionError*>(&e))
        return Text::tr("Type a whole number, such as 120.");
    if (dynamic_cast<const ResourceError*>(&e))
        return Text::tr("A picture the program needs is missing from it. Install Dayloom again.");
    // Any other error type gets no explanation, and the callers below fall back to the error's own
    // text.
    return {};
}

QString shownText(const Error& e)
{
    const QString explanation = explanationOf(e);
    // The explanation goes on its own line below the error's text; without one the text is shown
    // alone.
    return explanation.isEmpty() ? e.text() : e.text() + u'\n' + explanation;
}

QString explainedText(const Error& e, const QString& context)
{
    QStringList lines;
    if (!context.isEmpty())
        lines << context;
    const QString explanation = explanationOf(e);
    // An explained error shows only the explanation, not its own text. With the context "Saving
    // failed" and a disk-full InOutError, the result is that line, a newline, then the disk-full
    // advice.
    lines << (explanation.isEmpty() && !isOriginal(e) ? e.text() : explanation);
    // Drops an empty last line, so a context with nothing under it gives the context alone,
    // without a trailing newline.
    lines.removeAll(QString());
    return lines.join(u'\n');
}

} // namespace dayloom
