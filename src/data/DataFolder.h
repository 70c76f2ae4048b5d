#pragma once
// The program folder as the place of the student's files. Each program makes
// one in main() and hands it to everything that reads or writes a data file,
// so no code opens a file by a bare name and the current directory never
// matters: a start from a terminal in the home folder reads and writes the
// same files as a start from the desktop entry.

#include <QString>

namespace dayloom {

class DataFolder {
public:
    // `path` may be relative; it is made absolute (against the current
    // directory of this moment) and clean.
    explicit DataFolder(const QString& path);

    // The folder this program was started from: where its executable lies.
    static DataFolder ofThisProgram();

    // The folder, absolute, without a trailing slash.
    const QString& path() const { return path_; }
    // A file of the folder by its name ("urok.dat", "history/000012/change.txt").
    QString file(const char* name) const;
    QString file(const QString& name) const;

    friend bool operator==(const DataFolder& a, const DataFolder& b) { return a.path_ == b.path_; }

private:
    QString path_;
};

} // namespace dayloom
