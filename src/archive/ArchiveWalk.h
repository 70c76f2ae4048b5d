#pragma once
// A small walk through a RAR archive (RAR4 and RAR5) over libarchive:
// open, read the next header, extract the entry just read, close. Every step
// answers with the result codes the UnRAR library uses, because the install
// step and its messages are built around them.
//
// Extraction is safe by construction: names that are absolute, that hold a
// ".." part, that pass through a symbolic link, and links that lead outside
// the destination (also through links already there) are refused, and so
// are RAR5 redirections other than links (a file copy would come out of
// libarchive as an empty file). Stored data is checked against the CRC32 or
// BLAKE2sp of its header, and an archive that ends short of its last block
// is damaged, however whole it looks to libarchive. A file is written to a
// temporary file in its target folder and renamed over the old one, so the
// old file stays whole until the new one is complete (a running program file
// can be replaced).
// Files are not synced to disk one by one: the rename is what keeps an old
// file whole, and a sync per file would double the time of an install. The
// writing back of each file is started as soon as it is written, so the
// install's sync before its commit finds little left to do.

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

struct archive;

namespace dayloom::archive {

// Result codes, numbered as the UnRAR library numbers them.
inline constexpr int kEntryRead = 0;       // a header was read / an entry was written
inline constexpr int kEndOfArchive = 10;   // no more entries
inline constexpr int kBadData = 12;        // damaged header or entry data (also: data shorter than its size)
inline constexpr int kBadArchive = 13;     // not a RAR archive (or one of a format we do not unpack)
inline constexpr int kCannotOpen = 15;     // the archive file cannot be opened or read
inline constexpr int kCannotCreate = 16;   // the entry cannot be written, or its name is refused
inline constexpr int kUnknown = 21;        // anything else (an unsupported RAR feature, a call out of order)
inline constexpr int kPasswordNeeded = 22; // encrypted entry or encrypted headers

enum class EntryType { File, Directory, Symlink, Hardlink, Other };

struct EntryInfo {
    QString path; // the name inside the archive, '/' between parts, as stored
    EntryType type = EntryType::File;
    qint64 size = -1;         // the size the header declares; -1 when it declares none
    QString linkTarget;       // symbolic link: its target; hard link: the archive name it links to
    bool hasUnixMode = false; // the entry carries Unix permission bits (made on a Unix host)
    unsigned mode = 0;        // permission bits (07777) when hasUnixMode
    bool encrypted = false;
};

// The parts of an entry name as the walk writes it below the destination
// ("." parts dropped, both separators count), or std::nullopt when the name
// is refused: empty, absolute (a leading separator or a drive), or with a
// ".." part.
std::optional<QStringList> entryNameParts(const QString& name);

// Why a symbolic link entry whose name has the given parts (as
// entryNameParts gives them) is refused for its target, read lexically; empty
// when it stays inside the destination by that reading. (The walk also
// follows the links already in the destination on the way.)
QString linkTargetRefusal(const QStringList& nameParts, const QString& target);

class ArchiveWalk {
public:
    ArchiveWalk();
    ~ArchiveWalk();
    ArchiveWalk(const ArchiveWalk&) = delete;
    ArchiveWalk& operator=(const ArchiveWalk&) = delete;

    // kEntryRead when the archive was opened; kCannotOpen when the file cannot
    // be opened or read, kBadArchive when it is not a RAR archive. Nothing is
    // left open after a failure.
    int open(const QString& archivePath);
    // The same over a file already open for reading: read from its start,
    // never closed by the walk. The installer unpacks from the very file it
    // checked the signature of.
    int open(int fd);
    bool isOpen() const;

    // Reads the next header. kEntryRead with *info filled (info may be null),
    // kEndOfArchive after the last entry, another code on an error. After an
    // error that ended the archive every further call returns that code.
    int readHeader(EntryInfo* info = nullptr);

    // Writes the entry whose header was read last below destinationFolder,
    // under its name inside the archive, creating folders as needed and
    // replacing an existing file atomically. kEntryRead when the entry was
    // written whole; otherwise nothing of it is left behind (an old file of
    // the same name stays as it was) and the code says why:
    // kCannotCreate (name refused or the file cannot be written), kBadData
    // (data damaged or shorter than the size the header declares),
    // kPasswordNeeded, kUnknown (no header read since the last extract).
    // After a failure that ended the archive, that failure's code.
    int extract(const QString& destinationFolder);

    // Reads the data of the entry whose header was read last without writing
    // it anywhere, and checks it as extract would: its size, its checksum,
    // and that it is no redirection other than a link. The same codes as
    // extract, but never kCannotCreate.
    int check();

    // The archive's bytes are proved already (its signed SHA-256, over this
    // very file): stored entries are then copied from the archive file to
    // their targets by the kernel, without their checksums, which can tell
    // nothing more. Set after open.
    void setVerified(bool verified);

    // Closes the archive; harmless when nothing is open.
    void close();

    // What went wrong last, in English, for logs and the release tool.
    QString errorString() const;

private:
    struct State;
    std::unique_ptr<State> d;
};

} // namespace dayloom::archive
