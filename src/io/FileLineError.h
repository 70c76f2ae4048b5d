#pragma once
// A line of a data file that does not have the form the file needs. The text
// names the file and the 1-based line, so a user who edits the file by hand
// can find what to fix:
// Error in file "zvonki.dat", line 3: expected two times HH:MM HH:MM

#include "io/Errors.h"

namespace dayloom {

class FileLineError : public Error {
public:
    FileLineError(const QString& fileName, int line, const QString& problem);
    int line() const noexcept { return line_; }

private:
    int line_;
};

} // namespace dayloom
