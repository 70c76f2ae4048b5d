/*
 * Formats the file, the line and the problem into the error's text, and keeps the line apart.
 */
#include "io/FileLineError.h"

namespace dayloom {

FileLineError::FileLineError(const QString& fileName, int line, const QString& problem)
    : Error(QStringLiteral("Error in file \"%1\", line %2: %3").arg(fileName).arg(line).arg(problem), fileName)
    , line_(line)
{
}

} // namespace dayloom
