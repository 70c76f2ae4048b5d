#pragma once
// The lines of a memo as it shows them: with word wrap on, a typed line too
// long for the memo's width is shown as two or more lines, each its own line.
//
// Lines that came from the file are the exception: a line the memo was given
// and that still holds the very text it was given stays one line, even where
// the memo wraps it (a wider font, a line typed in another editor). So opening
// the lesson editor and saving with no edit never moves a lesson to another
// line; a line the user changes counts as the memo shows it.

#include <QStringList>

class QPlainTextEdit;

namespace dayloom {

// Every line as the memo shows it, without the break that ends it.
QStringList displayedLines(QPlainTextEdit* memo);

// Shows the lines, one memo line each (a line break inside a line shows as a
// blank), and remembers each as given.
void setMemoLines(QPlainTextEdit* memo, const QStringList& lines);

// The same as an edit: one undo step of the memo, so the student can take it
// back, and a change of what the memo holds since its load or save.
void replaceMemoLines(QPlainTextEdit* memo, const QStringList& lines);

// The lines to save: a line still as given by setMemoLines is one line, every
// other line counts as the memo shows it.
QStringList memoLines(QPlainTextEdit* memo);

} // namespace dayloom
