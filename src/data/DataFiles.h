#pragma once
// The bare names of the data files.

#include <array>
#include <string_view>

namespace dayloom::files {
inline constexpr const char* kLessons = "urok.dat";
inline constexpr const char* kMoodMarks = "smile.dat";
inline constexpr const char* kOptions = "opt.dat";
inline constexpr const char* kPosition = "poz.cfg";
inline constexpr const char* kVersionStamp = "ver.v";
inline constexpr const char* kBellTimes = "zvonki.dat";
inline constexpr const char* kWeekAnchor = "nedelya.dat";
inline constexpr const char* kInstalledRelease = "release.txt";

// Every file the programs write into the program folder belongs to the
// student: an update never installs over one, a release archive never carries
// one, and the release script leaves them out of what it packs.
inline constexpr std::array<const char*, 8> kStudentFiles{kLessons,   kMoodMarks,  kOptions,      kPosition,
                                                          kBellTimes, kWeekAnchor, kVersionStamp, kInstalledRelease};

// True for the bare name of a student's file (at the top of the program folder).
inline bool isStudentFile(std::string_view name)
{
    for (const char* file : kStudentFiles)
        if (name == file)
            return true;
    return false;
}
} // namespace dayloom::files
