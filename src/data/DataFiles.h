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
// The history of changes to the student's files (a folder; data/ChangeHistory.h).
inline constexpr const char* kHistory = "history";
// The class timetable the student follows (exchange/SubscriptionFile.h).
inline constexpr const char* kSubscription = "podpiska.dat";

// Every file the programs write into the program folder belongs to the
// student: an update never installs over one, a release archive never carries
// one, and the release script leaves them out of what it packs.
inline constexpr std::array<const char*, 9> kStudentFiles{kLessons,      kMoodMarks,        kOptions,
                                                          kPosition,     kBellTimes,        kWeekAnchor,
                                                          kVersionStamp, kInstalledRelease, kSubscription};

// The files whose replaced versions the history keeps: what the student made.
inline constexpr std::array<const char*, 6> kHistoryFiles{kLessons,  kMoodMarks, kOptions,
                                                          kPosition, kBellTimes, kWeekAnchor};

// True for the bare name of a student's file (at the top of the program folder),
// the history folder and everything in it included.
inline bool isStudentFile(std::string_view name)
{
    for (const char* file : kStudentFiles)
        if (name == file)
            return true;
    const std::string_view history = kHistory;
    return name == history
           || (name.size() > history.size() && name.substr(0, history.size()) == history
               && name[history.size()] == '/');
}

// True for the name of a file the history keeps.
inline bool isHistoryFile(std::string_view name)
{
    for (const char* file : kHistoryFiles)
        if (name == file)
            return true;
    return false;
}
} // namespace dayloom::files
