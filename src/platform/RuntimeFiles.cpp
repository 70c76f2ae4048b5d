#include "platform/RuntimeFiles.h"

#include <cstdio>
#include <cstring>

#include <dirent.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dayloom::runtime {
namespace {

// Plugins lie two levels down (plugins/platforms/libqxcb.so); a little more
// is allowed for what a later Qt may bring.
constexpr int kMaxDepth = 4;

// A regular file, a folder, or a link to one; a dangling link is skipped
// by whoever loads, so it holds nothing up either.
bool usable(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return true;
    return S_ISREG(st.st_mode) || S_ISDIR(st.st_mode);
}

void walk(const std::string& folder, const std::string& shown, int depth, std::string* found)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    while (const dirent* e = ::readdir(dir)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0)
            continue;
        const std::string path = folder + '/' + e->d_name;
        const std::string name = shown + '/' + e->d_name;
        if (!usable(path)) {
            *found += name + '\n';
            continue;
        }
        struct stat st {};
        if (depth < kMaxDepth && ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            walk(path, name, depth + 1, found);
    }
    ::closedir(dir);
}

} // namespace

std::string unusableFiles(const std::string& programFolder)
{
    std::string found;
    const std::string conf = programFolder + "/qt.conf";
    if (!usable(conf))
        found += "qt.conf\n";
    for (const char* folder : {"lib", "plugins", "translations"})
        walk(programFolder + '/' + folder, folder, 1, &found);
    return found;
}

std::string programFolder()
{
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return {};
    std::string path(buffer, static_cast<size_t>(n));
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash == 0 ? 1 : slash);
}

bool checkBeforeQt(const char* programName)
{
    const std::string folder = programFolder();
    if (folder.empty())
        return true;
    const std::string found = unusableFiles(folder);
    if (found.empty())
        return true;
    // Standard error only: nothing of the interface exists yet, and its
    // language is not known before Qt is.
    std::fprintf(stderr,
                 "%s: these files of the program folder %s are not regular files, and reading them would hold "
                 "the program for ever:\n%s"
                 "Replace them with the files of the release (unpack the program again).\n",
                 programName, folder.c_str(), found.c_str());
    return false;
}

} // namespace dayloom::runtime
