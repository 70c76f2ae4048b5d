#pragma once
// Opening a file the programs read (a data file, ver.v, ver.txt, release.txt)
// without ever waiting on it. The name may be a symbolic link (a student may
// keep the timetable in a synced folder), but what it leads to must be a
// regular file: a pipe would hold the open or the first read for ever, a
// device such as /dev/zero never ends, a socket cannot be read at all. Those
// are refused before a byte is read, and the caller reports the failure with
// its own error and goes on.

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <memory>

namespace dayloom {

struct OpenFailure {
    // The system's error number of the failed open, EISDIR for a folder, 0 for
    // anything else that is no regular file.
    int error = 0;
    bool notRegular = false;

    // The input/output error number for the user: a folder or any other name
    // that is no regular file is "File access denied", as a folder always was.
    int ioCode() const;
    // The system's text for error, or "Not a regular file".
    QString reason() const;
};

// Opens path for reading ("rb"), close-on-exec. On failure returns nullptr and
// says why in *failure (error ENOENT for a missing file).
std::FILE* openRegularFile(const QString& path, OpenFailure* failure);

// Closes the file it holds when it goes.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Reads what is left of the file into `out`; false on a read error.
bool readToEnd(std::FILE* file, QByteArray& out);

} // namespace dayloom
