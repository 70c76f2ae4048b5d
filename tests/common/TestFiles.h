#pragma once
// Reading, writing and listing the files of a test's temporary folders.

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <csignal>
#include <functional>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dayloom::testing {

// The whole file, or "<missing>" when it cannot be read.
inline QByteArray contentOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Makes the file's folder as needed; true when every byte was written.
[[nodiscard]] inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Writes the file or ends the test program: for fixtures that must exist.
inline void writeBytes(const QString& path, const QByteArray& bytes)
{
    if (!writeFile(path, bytes))
        qFatal("cannot write test file %s", qPrintable(path));
}

// The superuser passes every permission check, so refusals cannot be shown.
inline bool permissionsEnforced()
{
    return ::geteuid() != 0;
}

// Every path below folder, sorted, as "relative: mode content-or-link-target"
// (mode in octal, content in hex, a link as it reads), leaving out the paths skip names.
inline QStringList describeTree(const QString& folder, const std::function<bool(const QString& relative)>& skip = {})
{
    QStringList all;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(folder).relativeFilePath(path);
        if (skip && skip(relative))
            continue;
        struct stat st {};
        ::lstat(QFile::encodeName(path).constData(), &st);
        QString what = relative + ": " + QString::number(st.st_mode, 8) + ' ';
        if (S_ISLNK(st.st_mode)) {
            char target[4096];
            const ssize_t n = ::readlink(QFile::encodeName(path).constData(), target, sizeof target);
            what += QString::fromUtf8(target, n > 0 ? n : 0);
        } else if (S_ISREG(st.st_mode)) {
            what += QString::fromLatin1(contentOf(path).toHex());
        }
        all << what;
    }
    all.sort();
    return all;
}

// Stands in for a full disk while it lives: no file of this process may grow
// past maxBytes, and a write that would fails (EFBIG) instead of raising SIGXFSZ.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t maxBytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved_;
        small.rlim_cur = maxBytes;
        active_ = ::setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    // The limit could be set: check it before relying on it.
    bool active() const { return active_; }

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = SIG_DFL;
    bool active_ = false;
};

// Every path below folder (at any depth) whose name matches pattern, e.g. the
// installer's ".dayloom-*" temporaries.
inline QStringList pathsNamed(const QString& folder, const QString& pattern)
{
    QStringList found;
    QDirIterator it(folder, {pattern}, QDir::AllEntries | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        found << it.next();
    return found;
}

// Every path below folder, relative, sorted: shows stray and temporary files.
inline QStringList pathsBelow(const QString& folder)
{
    QStringList all;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        all << QDir(folder).relativeFilePath(it.next());
    all.sort();
    return all;
}

} // namespace dayloom::testing
