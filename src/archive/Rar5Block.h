#pragma once
// The pieces every RAR5 archive is made of: its signature, first and last
// blocks, variable-length integers, the block frame with its CRC32, and the
// redirection record of a link. The release packer and the test fixtures'
// writer both build on them.

#include <QByteArray>

#include <optional>

namespace dayloom::archive::rar5 {

// The 8 bytes every RAR5 archive starts with.
QByteArray signature();

// An archive's first blocks: the signature and a main header with no flags.
QByteArray archiveStart();

// The end-of-archive block (last volume).
QByteArray endBlock();

// 7 bits a byte, low bits first, the high bit set while more follow.
void putVint(QByteArray& out, quint64 value);

void putLe32(QByteArray& out, quint32 value);

// A header block: CRC32 of (size vint + header), size vint, header.
QByteArray block(const QByteArray& header);

// A file header of stored data (kept as is, no compression).
struct FileHeader {
    QByteArray name;          // UTF-8, '/' between parts
    quint64 dataSize = 0;     // bytes of data that follow the block
    quint64 unpackedSize = 0; // the size the entry declares
    bool directory = false;
    quint64 attributes = 0;     // Unix type and mode, or Windows attributes
    quint32 mtime = 0;          // Unix seconds
    std::optional<quint32> crc; // CRC32 of the data
    quint64 host = 1;           // 0: Windows, 1: Unix
    QByteArray extra;           // the records of the extra area
};

// The header block of a file, folder or link; its length does not depend on
// the CRC's value.
QByteArray fileBlock(const FileHeader& file);

// Appends a file system redirection record (type 1: Unix symbolic link,
// 2: Windows link, 5: a copy of the file named by target) to a header's extra area.
void appendRedirection(QByteArray& extra, quint64 type, const QByteArray& target);

} // namespace dayloom::archive::rar5
