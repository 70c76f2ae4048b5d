/*
 * Formats the file, the missing line and its expected form into one text, naming no line.
 */
#include "io/MissingLineError.h"

namespace dayloom {

MissingLineError::MissingLineError(const QString& fileName, const QString& missing, const QString& expected)
    : Error(QStringLiteral("Error in file \"%1\": %2 (expected %3)").arg(fileName, missing, expected), fileName)
{
}

} // namespace dayloom
