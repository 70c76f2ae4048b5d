#pragma once
// Writes small RAR archives for tests: stored (uncompressed) entries in the
// RAR4 or RAR5 format, with folders, links, and the kinds of damage the
// unpacking must cope with. The archives read back with libarchive and bsdtar.

#include <QByteArray>
#include <QString>

#include <vector>

namespace dayloom::testing {

enum class RarFormat { Rar4, Rar5 };

struct RarEntry {
    enum class Kind { File, Directory, Symlink };

    QString name;    // '/' between parts, written as given (RAR4 stores '\')
    QByteArray data; // file content
    Kind kind = Kind::File;
    QString linkTarget; // for Symlink
    // Unix permission bits; -1 writes the entry as made on Windows (attributes,
    // no Unix mode), with the read-only attribute when windowsReadOnly.
    int unixMode = 0644;
    bool windowsReadOnly = false;
    // When >= 0 the header declares this size instead of data.size(): a larger
    // value makes a truncated entry whose data ends short of its size.
    qint64 declaredSize = -1;
    // RAR4 only: the header says the data is encrypted (the data stays plain).
    bool encrypted = false;
    // RAR5 only: a redirection record of this type (5: a copy of the file
    // named by linkTarget, as the RAR tool stores identical files with -oi).
    int redirection = 0;
    // The header's checksum is of the data, the data stored has one byte changed.
    bool damagedData = false;
    // RAR5 only: a BLAKE2sp hash record instead of the CRC32.
    bool blake2 = false;

    static RarEntry file(const QString& name, const QByteArray& data, int unixMode = 0644);
    static RarEntry directory(const QString& name, int unixMode = 0755);
    static RarEntry symlink(const QString& name, const QString& target);
    static RarEntry truncated(const QString& name, const QByteArray& data, qint64 declaredSize);
};

struct RarOptions {
    // The header of the entry with this 0-based index gets a wrong CRC: a
    // damaged header. -1: none.
    int damagedHeader = -1;
    // Leave out the end-of-archive header.
    bool withoutEnd = false;
    // Cut the archive after this many bytes; -1: whole.
    qint64 cutAt = -1;
};

QByteArray makeRar(RarFormat format, const std::vector<RarEntry>& entries, const RarOptions& options = {});

// Writes makeRar(...) to path; false when the file cannot be written.
bool writeRar(const QString& path, RarFormat format, const std::vector<RarEntry>& entries,
              const RarOptions& options = {});

} // namespace dayloom::testing
