/*
 * Walks the block chain of a RAR archive by offset and records what it finds in an ArchiveIndex.
 * readArchiveIndex finds a signature near the start and hands the position after it to readRar5 or
 * readRar4. Each walker steps from header to header and appends one IndexedEntry per file block.
 * It stops at a closing block, at an encrypted header (setting opaque) or at the first
 * inconsistency (setting damage). All reads go through readAt, so a failed read shows up as a size
 * check that fails.
 */
#include "archive/ArchiveIndex.h"

#include "archive/Crc32.h"
#include "archive/Rar5Block.h"
#include "io/PosixIo.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace dayloom::archive {
namespace {

// The length is given so the final zero byte is part of the compared value.
const QByteArray kRar4Signature("Rar!\x1a\x07\x00", 7);
// A self-extracting archive has a program before the signature.
constexpr qint64 kSignatureSearch = 1 << 20;
// The largest RAR5 header size accepted, 2 MiB. A size vint above it counts as damage.
constexpr quint64 kMaxHeader = 2u << 20;

// Allocates size bytes, then cuts the buffer back to the count readFull reports.
QByteArray readAt(int fd, qint64 at, qint64 size)
{
    QByteArray out(size, Qt::Uninitialized);
    qint64 got = 0;
    // A read that fails counts as short: the callers check the size they got.
    posix::readFull(fd, out.data(), size, got, at);
    out.truncate(got);
    return out;
}

// Little-endian base-128: each byte gives seven bits, lowest first, and a set high bit means more
// follow. Bytes 0x85 0x01 give 5 + (1 << 7) = 133 and move at by two. It fails when the bytes run
// out, or after ten bytes with no final one.
bool vint(const QByteArray& b, int& at, quint64& value)
{
    value = 0;
    for (int shift = 0; at < b.size() && shift < 64; shift += 7) {
        const auto byte = static_cast<quint8>(b[at++]);
        value |= quint64(byte & 0x7f) << shift;
        if (!(byte & 0x80))
            return true;
    }
    return false;
}

// Reads one to four bytes as little-endian, so 0x34 0x12 gives 0x1234. There is no bounds check:
// callers ensure at + bytes is within b.
quint32 le(const QByteArray& b, int at, int bytes)
{
    quint32 v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= quint32(quint8(b[at + i])) << (8 * i);
    return v;
}

// Parses a RAR5 file header body (after its type, flags and sizes).
bool rar5File(const QByteArray& h, int p, quint64 headFlags, quint64 extraSize, IndexedEntry& e)
{
    // p points past the common block fields. Any vint that runs out fails the whole entry.
    quint64 fileFlags = 0, unpacked = 0, attributes = 0, compression = 0, host = 0, nameSize = 0;
    if (!vint(h, p, fileFlags) || !vint(h, p, unpacked) || !vint(h, p, attributes))
        return false;
    if (fileFlags & 0x02)
        p += 4;
    if (fileFlags & 0x04) {
        if (p + 4 > h.size())
            return false;
        e.hasCrc = true;
        e.crc = le(h, p, 4);
        p += 4;
    }
    if (!vint(h, p, compression) || !vint(h, p, host) || !vint(h, p, nameSize))
        return false;
    // The name must lie wholly inside the header, and it is kept as raw bytes.
    if (p + static_cast<qint64>(nameSize) > h.size())
        return false;
    e.name = h.mid(p, static_cast<qsizetype>(nameSize));
    e.host = static_cast<int>(host);
    e.directory = fileFlags & 0x01;
    // Flag 0x08 leaves the size unknown, as -1.
    e.unpackedSize = (fileFlags & 0x08) ? -1 : static_cast<qint64>(unpacked);
    // Stored when bits 7 to 9 of the compression field are zero.
    e.stored = ((compression >> 7) & 0x07) == 0;
    e.split = headFlags & (0x08 | 0x10);

    // The extra area is the header's tail.
    if (extraSize > static_cast<quint64>(h.size()))
        return false;
    int x = h.size() - static_cast<int>(extraSize);
    while (x < h.size()) {
        quint64 recordSize = 0, recordType = 0;
        if (!vint(h, x, recordSize))
            return false;
        const int recordEnd = x + static_cast<int>(recordSize);
        // recordSize counts from after its own vint. A zero size, or a record past the header's
        // end, fails the entry.
        if (recordSize == 0 || recordEnd > h.size() || !vint(h, x, recordType))
            return false;
        if (recordType == 2) { // hash
            quint64 hashType = 0;
            // Only a type-0 hash with all 32 bytes inside the record is kept. Other hash records
            // are skipped, with no damage.
            if (vint(h, x, hashType) && hashType == 0 && x + 32 <= recordEnd) {
                e.hasBlake2 = true;
                std::memcpy(e.blake2.data(), h.constData() + x, 32);
            }
        } else if (recordType == 5) { // file system redirection
            quint64 type = 0;
            if (!vint(h, x, type))
                return false;
            // Type 0 is stored as -1, so that 0 in the field still means no redirection.
            e.redirection = type == 0 ? -1 : static_cast<int>(type);
        }
        // Jumping to recordEnd skips fields and records this loop does not read.
        x = recordEnd;
    }
    return true;
}

// Each block is a 4-byte CRC, a size vint, the header and optional data. A type-5 block ends the
// walk cleanly. Reaching the file's end before one is damage, as is a short, oversized or
// CRC-failing header.
void readRar5(int fd, qint64 pos, qint64 fileSize, ArchiveIndex& index)
{
    for (;;) {
        if (pos >= fileSize) {
            index.damage = QStringLiteral("the archive ends without its end-of-archive block");
            return;
        }
        // Reads four CRC bytes plus three vint bytes. Three vint bytes hold at most 2^21 - 1, one
        // below kMaxHeader.
        const QByteArray head = readAt(fd, pos, 4 + 3);
        int at = 4;
        quint64 size = 0;
        if (head.size() < 5 || !vint(head, at, size) || size == 0 || size > kMaxHeader) {
            index.damage = QStringLiteral("the archive ends inside a block header at byte %1").arg(pos);
            return;
        }
        // at is now 4 plus the vint's length, so this rereads the whole header from its CRC.
        const QByteArray block = readAt(fd, pos, at + static_cast<qint64>(size));
        if (block.size() != at + static_cast<qsizetype>(size)) {
            index.damage = QStringLiteral("the archive ends inside a block header at byte %1").arg(pos);
            return;
        }
        // The stored CRC covers everything after its own four bytes: the size vint and the header
        // body.
        if (crc32Update(0, block.constData() + 4, static_cast<size_t>(block.size() - 4)) != le(block, 0, 4)) {
            index.damage = QStringLiteral("damaged block header at byte %1").arg(pos);
            return;
        }
        const QByteArray h = block.mid(at);
        int p = 0;
        quint64 type = 0, flags = 0, extra = 0, data = 0;
        // Flag 0x01 adds an extra-area size and flag 0x02 a data size. Without them, both stay 0.
        if (!vint(h, p, type) || !vint(h, p, flags) || ((flags & 0x01) && !vint(h, p, extra))
            || ((flags & 0x02) && !vint(h, p, data))) {
            index.damage = QStringLiteral("damaged block header at byte %1").arg(pos);
            return;
        }
        if (type == 4) { // archive encryption: the headers that follow are unreadable
            index.opaque = true;
            return;
        }
        if (type == 5)
            return;
        if (type == 2) {
            IndexedEntry e;
            if (!rar5File(h, p, flags, extra, e)) {
                index.damage = QStringLiteral("damaged file header at byte %1").arg(pos);
                return;
            }
            // The entry's data starts right after its header.
            e.dataOffset = pos + at + static_cast<qint64>(size);
            e.dataSize = static_cast<qint64>(data);
            index.entries.push_back(std::move(e));
        }
        // Any block may carry data. A block at 100 with a 1-byte vint, a 40-byte header and 500
        // data bytes puts the next block at 100 + 5 + 40 + 500 = 645.
        const qint64 next = pos + at + static_cast<qint64>(size) + static_cast<qint64>(data);
        if (data > quint64(fileSize) || next > fileSize) {
            index.damage = QStringLiteral("the archive ends inside the data of the block at byte %1").arg(pos);
            return;
        }
        pos = next;
    }
}

void readRar4(int fd, qint64 pos, qint64 fileSize, ArchiveIndex& index)
{
    // An old RAR4 archive may end without an end block, but never inside a block.
    while (pos < fileSize) {
        const QByteArray h7 = readAt(fd, pos, 7);
        if (h7.size() < 7) {
            index.damage = QStringLiteral("the archive ends inside a block header at byte %1").arg(pos);
            return;
        }
        // Type is at byte 2, flags at bytes 3–4 and header size at bytes 5–6, so a header is at
        // most 65535 bytes.
        const auto type = static_cast<quint8>(h7[2]);
        const quint32 flags = le(h7, 3, 2);
        const quint32 size = le(h7, 5, 2);
        if (size < 7 || pos + size > fileSize) {
            index.damage = QStringLiteral("the archive ends inside a block header at byte %1").arg(pos);
            return;
        }
        const QByteArray h = readAt(fd, pos, size);
        if (type == 0x73 && (flags & 0x0080)) { // encrypted headers
            index.opaque = true;
            return;
        }
        quint64 add = 0;
        // A 32-bit data size at byte 7 comes with flag 0x8000 and with both types that carry data.
        if ((flags & 0x8000) || type == 0x74 || type == 0x7a) {
            if (h.size() < 11) {
                index.damage = QStringLiteral("damaged block header at byte %1").arg(pos);
                return;
            }
            add = le(h, 7, 4);
        }
        if (type == 0x74 || type == 0x7a) {
            if (h.size() < 32) {
                index.damage = QStringLiteral("damaged file header at byte %1").arg(pos);
                return;
            }
            const bool large = flags & 0x0100;
            // With flag 0x0100 and at least 40 bytes, bytes 32 and 36 give the high halves of the
            // sizes, and the name moves to byte 40.
            if (large && h.size() >= 40)
                add |= quint64(le(h, 32, 4)) << 32;
            if (type == 0x74) {
                IndexedEntry e;
                e.unpackedSize = le(h, 11, 4);
                if (large && h.size() >= 40)
                    e.unpackedSize |= qint64(le(h, 36, 4)) << 32;
                e.hasCrc = true;
                e.crc = le(h, 16, 4);
                e.stored = quint8(h[25]) == 0x30;
                e.host = quint8(h[15]);
                e.directory = (flags & 0x00e0) == 0x00e0;
                e.split = flags & 0x03;
                const quint32 nameSize = le(h, 26, 2);
                const int nameAt = large ? 40 : 32;
                // mid clamps to the header, so an oversized name size gives a shorter name instead
                // of failing.
                e.name = h.mid(nameAt, static_cast<qsizetype>(nameSize));
                e.dataOffset = pos + size;
                e.dataSize = static_cast<qint64>(add);
                index.entries.push_back(std::move(e));
            }
        }
        // This type ends the walk before its data size is applied.
        if (type == 0x7b)
            return;
        // The next block follows the header and any data: size 40 and add 1000 at pos 7 give 1047.
        const qint64 next = pos + size + static_cast<qint64>(add);
        if (next > fileSize) {
            index.damage = QStringLiteral("the archive ends inside the data of the block at byte %1").arg(pos);
            return;
        }
        pos = next;
    }
}

} // namespace

ArchiveIndex readArchiveIndex(int fd)
{
    ArchiveIndex index;
    struct stat st {};
    // An fstat failure, like a missing signature, returns damage and no entries.
    if (::fstat(fd, &st) != 0) {
        index.damage = QStringLiteral("cannot read the archive");
        return index;
    }
    const qint64 fileSize = st.st_size;
    // The extra 8 bytes let a signature that starts just under kSignatureSearch still be read
    // whole.
    const QByteArray start = readAt(fd, 0, std::min<qint64>(fileSize, kSignatureSearch + 8));
    qsizetype at = 0;
    for (;;) {
        // Searches for the six bytes both signatures begin with, then tells the two apart by what
        // follows.
        at = start.indexOf("Rar!\x1a\x07", at);
        if (at < 0) {
            index.damage = QStringLiteral("no RAR signature");
            return index;
        }
        // RAR5 is tested first. Its walk begins right after the eight compared bytes.
        if (start.mid(at, 8) == rar5::signature()) {
            index.rar5 = true;
            readRar5(fd, at + 8, fileSize, index);
            return index;
        }
        if (start.mid(at, 7) == kRar4Signature) {
            readRar4(fd, at + 7, fileSize, index);
            return index;
        }
        // A match that fits neither signature moves the search on by one byte.
        ++at;
    }
}

} // namespace dayloom::archive
