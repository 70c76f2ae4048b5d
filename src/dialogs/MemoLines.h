#pragma once
// The lines of a memo as it shows them: with word wrap on, a typed line too
// long for the memo's width is shown as two or more lines, each its own line.

#include <QStringList>

class QPlainTextEdit;

namespace dayloom {

QStringList displayedLines(QPlainTextEdit* memo);

} // namespace dayloom
