#pragma once
// Our own reading of a RAR archive's block headers, beside libarchive's. It
// knows what libarchive 3.6.2 does not tell or check: the RAR5 redirection
// type of an entry (a file-copy entry comes out of libarchive as an empty
// file), the CRC32 or BLAKE2sp of stored data (libarchive checks none), and
// whether the archive ends where its blocks say it does (a RAR5 archive cut
// at a header boundary reads as a shorter, whole one).

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace dayloom::archive {

struct IndexedEntry {
    QByteArray name; // as stored (RAR5: UTF-8 with '/')
    bool directory = false;
    bool stored = false; // data kept as is, no compression
    bool split = false;  // continued from or into another volume
    qint64 unpackedSize = -1;
    bool hasCrc = false;
    uint32_t crc = 0;
    bool hasBlake2 = false;
    std::array<uint8_t, 32> blake2{};
    int redirection = 0;    // RAR5 redirection type; 0: none
    int host = -1;          // host system (RAR5: 1 Unix; RAR4: 3 Unix)
    qint64 dataOffset = -1; // where the entry's data lies in the archive file
    qint64 dataSize = 0;    // and how long it is there
};

// RAR5 redirection types.
inline constexpr int kRedirUnixSymlink = 1;
inline constexpr int kRedirWindowsSymlink = 2;
inline constexpr int kRedirJunction = 3;
inline constexpr int kRedirHardlink = 4;
inline constexpr int kRedirFileCopy = 5;

struct ArchiveIndex {
    bool rar5 = false;
    // The blocks could not be read past an encrypted header: nothing is known
    // beyond the entries listed (libarchive refuses such archives anyway).
    bool opaque = false;
    std::vector<IndexedEntry> entries; // file blocks in archive order
    QString damage;                    // empty when the block chain is whole
};

// Reads the block chain of the RAR archive open at fd (read with pread, the
// file position is left alone).
ArchiveIndex readArchiveIndex(int fd);

} // namespace dayloom::archive
