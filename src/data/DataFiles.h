#pragma once
// The bare names of the data files.

namespace dayloom::files {
inline constexpr const char* kLessons = "urok.dat";
inline constexpr const char* kMoodMarks = "smile.dat";
inline constexpr const char* kOptions = "opt.dat";
inline constexpr const char* kPosition = "poz.cfg";
inline constexpr const char* kVersionStamp = "ver.v";
} // namespace dayloom::files
