#pragma once
// What the user reads for a failure, made here and nowhere else.
//
// The error reporter shows the original's English runtime errors ("File not
// found", "Cannot open file …", "Error in file …, line 3: …", "Invalid
// numeric input", "File access denied", …) as it always did: their words stay
// the first line, for whoever knows them or searches for them, and after it
// comes, in the interface language, which file and what to do (shownText).
// The system's own messages that tell of a failure (a dialog's note, a
// refused save, dayloom-timetable) speak the interface language alone: what
// was being done, then the same explanation (explainedText). The system's own
// error texts are in the interface language already and are shown as they are.

#include <QString>

namespace dayloom {

class Error;

// In the interface language: which file and what to do; empty for an error
// whose text is the system's own.
QString explanationOf(const Error& error);

// The error reporter's text: the error's own words, then the explanation on
// the next line (none for the system's own texts).
QString shownText(const Error& error);

// In the interface language alone: `context` (what was being done; may be
// empty), then the explanation, or the error's own text where it is the
// system's, one per line.
QString explainedText(const Error& error, const QString& context = {});

} // namespace dayloom
