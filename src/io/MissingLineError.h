#pragma once
// A data file that lacks a line it cannot do without, such as "nedelya.dat"
// with holidays but no week line. No line of it is wrong, so none is named:
// Error in file "nedelya.dat": no week line (expected YYYY-MM-DD W)

#include "io/Errors.h"

namespace dayloom {

class MissingLineError : public Error {
public:
    // `missing` says which line is missing ("no week line"); `expected` its form.
    MissingLineError(const QString& fileName, const QString& missing, const QString& expected);
};

} // namespace dayloom
