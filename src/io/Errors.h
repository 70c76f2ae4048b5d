#pragma once
// The failures of file work, with the texts the user sees. Every handler lets
// them travel up to the error reporter (src/ui/ErrorReporter.h), which
// shows text() in a message box.

#include <QByteArray>
#include <QString>
#include <exception>

namespace dayloom {

class Error : public std::exception {
public:
    explicit Error(QString text);
    const QString& text() const noexcept { return text_; }
    const char* what() const noexcept override { return utf8_.constData(); }
    // The file the failure concerns, by its bare name ("poz.cfg"); empty
    // where the failure is no file's. The reporter names it to the user
    // (io/ErrorExplanation.h).
    const QString& fileName() const noexcept { return fileName_; }

protected:
    Error(QString text, QString fileName);

private:
    QString text_;
    QByteArray utf8_;
    QString fileName_;
};

// The input/output error, by system error number:
// 2 "File not found", 3 "Invalid filename", 4 "Too many open files",
// 5 "File access denied", 100 "Read beyond end of file", 101 "Disk full",
// 106 "Invalid numeric input", any other "I/O error %d".
class InOutError : public Error {
public:
    // fileName: the bare name of the file read or written, where known.
    explicit InOutError(int code, QString fileName = {});
    int code() const noexcept { return code_; }
    static QString messageFor(int code);

private:
    int code_;
};

// A file that could not be opened, naming the file and the system's reason:
// Cannot open file "urok.dat". No such file or directory
class FileOpenError : public Error {
public:
    FileOpenError(const QString& fileName, const QString& reason);
};

// A line number the lesson table does not have: List index out of bounds (54)
class ListError : public Error {
public:
    // fileName: the bare name of the file the list was read from, where known.
    explicit ListError(int index, QString fileName = {});
    int index() const noexcept { return index_; }

private:
    int index_;
};

// A text that is no integer: 'abc' is not a valid integer value
class ConversionError : public Error {
public:
    explicit ConversionError(const QString& text);
};

// A picture the program does not carry: Resource 12 not found
class ResourceError : public Error {
public:
    explicit ResourceError(const QString& name);
};

// Maps an errno value to the input/output error number above:
// ENOENT 2; ENAMETOOLONG, EINVAL, ENOTDIR 3; EMFILE, ENFILE 4;
// EACCES, EPERM, EROFS, EISDIR 5; ENOSPC, EDQUOT, EFBIG 101; anything else itself,
// except an errno whose number happens to be one of those with a text of its
// own (on Linux EIO is 5, EINTR 4, ESRCH 3, ENETDOWN 100, ...): it becomes
// errno + 1000, so the user sees "I/O error 1005" for EIO rather than a
// wrong "File access denied", and the system's number is still readable.
int ioCodeFromErrno(int err);

} // namespace dayloom
