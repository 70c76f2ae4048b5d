/*
 * Builds stored RAR archives byte by byte for tests. makeRar picks the RAR4 or RAR5 writer. Each
 * writer emits a start block, one header and its data per entry and, unless withoutEnd is set, an
 * end block; the result is then optionally cut at cutAt. Per-entry faults come from RarEntry
 * fields, and the archive-wide damagedHeader index chooses which entry's header checksum gets one
 * bit flipped. RAR5 headers are laid out by the archive::rar5 helpers, while RAR4 headers are
 * assembled here field by field as little-endian integers.
 */
#include "archive/RarWriter.h"

#include "archive/Blake2sp.h"
#include "archive/Rar5Block.h"

#include <QFile>

#include <zlib.h>

namespace dayloom::testing {
namespace {

// A fixed modification time (2024-01-01 12:00 UTC) so fixtures are repeatable.
constexpr quint32 kUnixTime = 1704110400;
// The same moment as a DOS date and time: date (2024-1980)<<9 | 1<<5 | 1, time 12<<11.
constexpr quint32 kDosTime = ((((2024 - 1980) << 9) | (1 << 5) | 1) << 16) | (12 << 11);

// zlib's, not the archive library's: the fixtures check the walk's own CRC.
quint32 crc32Of(const QByteArray& bytes)
{
    return static_cast<quint32>(
        ::crc32(0L, reinterpret_cast<const Bytef*>(bytes.constData()), static_cast<uInt>(bytes.size())));
}

using archive::rar5::putVint;

// Appends the low `bytes` bytes of value, least significant first: putLe(out, 0x1234, 2) appends
// 0x34 then 0x12.
void putLe(QByteArray& out, quint64 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(static_cast<char>((value >> (8 * i)) & 0xff));
}

qint64 declared(const RarEntry& e)
{
    // A negative declaredSize means none was set, so the real data length is declared.
    return e.declaredSize >= 0 ? e.declaredSize : e.data.size();
}

QByteArray damaged(QByteArray data, const RarEntry& e)
{
    // data is taken by value, so the entry keeps its bytes. The middle byte gets bit 0x20 flipped:
    // "abcd" has index 4/2 = 2, so it becomes "abCd". Empty data is returned as is.
    if (e.damagedData && !data.isEmpty())
        data[data.size() / 2] = static_cast<char>(data[data.size() / 2] ^ 0x20);
    return data;
}

// Windows attributes for an entry made on Windows, else the Unix type and mode.
quint32 attributesOf(const RarEntry& e)
{
    const bool isDir = e.kind == RarEntry::Kind::Directory;
    const bool isLink = e.kind == RarEntry::Kind::Symlink;
    // A negative mode marks a Windows entry: 0x10 for a directory, 0x20 otherwise, plus 0x01 when
    // read-only.
    if (e.unixMode < 0)
        return (isDir ? 0x10 : 0x20) | (e.windowsReadOnly ? 0x01 : 0);
    // POSIX file-type bits for directory, symlink or regular file, combined with the low 12 mode
    // bits: a file with 0644 gives 0100644.
    return (isDir ? 0040000 : isLink ? 0120000 : 0100000) | (e.unixMode & 07777);
}

// ---- RAR5 ------------------------------------------------------------------

QByteArray rar5FileBlock(const RarEntry& e, bool damage)
{
    const bool isDir = e.kind == RarEntry::Kind::Directory;
    const bool isLink = e.kind == RarEntry::Kind::Symlink;
    // Folders and links store no data; a RAR5 link's target goes into the redirection record.
    const QByteArray data = (isDir || isLink) ? QByteArray() : e.data;
    const bool windows = e.unixMode < 0;

    archive::rar5::FileHeader f;
    QByteArray& extra = f.extra;
    // An explicit redirection type is used as given for any kind of entry; only without one does a
    // symlink get the Windows or Unix link type.
    if (e.redirection)
        archive::rar5::appendRedirection(extra, static_cast<quint64>(e.redirection), e.linkTarget.toUtf8());
    else if (isLink) // a Windows or a Unix symbolic link
        archive::rar5::appendRedirection(extra, windows ? 2 : 1, e.linkTarget.toUtf8());

    // The hash is taken over the data before damaged() changes it, so damagedData gives a digest
    // mismatch. When the hash record is present, f.crc is not set.
    if (e.blake2) {
        archive::Blake2sp hash;
        hash.update(reinterpret_cast<const uint8_t*>(data.constData()), static_cast<size_t>(data.size()));
        const auto digest = hash.final();
        QByteArray record;
        putVint(record, 2); // hash
        putVint(record, 0); // BLAKE2sp
        record.append(reinterpret_cast<const char*>(digest.data()), 32);
        putVint(extra, static_cast<quint64>(record.size()));
        extra += record;
    }

    f.name = e.name.toUtf8();
    f.dataSize = static_cast<quint64>(data.size());
    // Directories and links declare 0; a file declares declaredSize when set, so a value above
    // dataSize makes a truncated entry.
    f.unpackedSize = static_cast<quint64>(isDir || isLink ? 0 : declared(e));
    f.directory = isDir;
    f.attributes = attributesOf(e);
    f.mtime = kUnixTime;
    if (!e.blake2)
        f.crc = crc32Of(data);
    // Host 0 for an entry made on Windows, 1 for Unix, matching the kind of attributes chosen
    // above.
    f.host = windows ? 0 : 1;
    QByteArray block = archive::rar5::fileBlock(f);
    if (damage)
        block[2] = static_cast<char>(block[2] ^ 0x01); // bit 16 of the CRC
    return block + damaged(data, e);
}

QByteArray makeRar5(const std::vector<RarEntry>& entries, const RarOptions& options)
{
    QByteArray out = archive::rar5::archiveStart();
    for (size_t i = 0; i < entries.size(); ++i)
        out += rar5FileBlock(entries[i], options.damagedHeader == static_cast<int>(i));
    if (!options.withoutEnd)
        out += archive::rar5::endBlock();
    return out;
}

// ---- RAR4 ------------------------------------------------------------------

// A block: CRC16 (the low half of the CRC32 of everything after it), then the rest.
QByteArray rar4Block(const QByteArray& afterCrc, bool damage)
{
    // Only the low 16 bits of the CRC32 are kept; damage flips bit 8 of that value.
    quint32 crc = crc32Of(afterCrc) & 0xffff;
    if (damage)
        crc ^= 0x0100;
    QByteArray block;
    putLe(block, crc, 2);
    return block + afterCrc;
}

QByteArray rar4FileBlock(const RarEntry& e, bool damage)
{
    const bool isDir = e.kind == RarEntry::Kind::Directory;
    const bool isLink = e.kind == RarEntry::Kind::Symlink;
    const bool windows = e.unixMode < 0;
    // A Unix symbolic link keeps its target as its data.
    const QByteArray data = isDir ? QByteArray() : isLink ? e.linkTarget.toUtf8() : e.data;

    QString stored = e.name;
    // Parts are stored with backslashes: "a/b.txt" is written as "a\b.txt".
    stored.replace(u'/', u'\\');
    const QByteArray name = stored.toUtf8();
    bool ascii = true;
    // Any byte of 0x80 or above clears ascii, so a name with a non-ASCII letter sets the UTF-8
    // flag below.
    for (char c : name)
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;

    quint32 flags = 0x8000; // the pack size follows the header
    // In this writer, these bits in the flags are what mark the entry as a directory.
    if (isDir)
        flags |= 0x00e0;
    if (!ascii)
        flags |= 0x0200; // the name is UTF-8 (no NUL: no legacy name before it)
    if (e.encrypted)
        flags |= 0x0004;

    const quint32 attributes = attributesOf(e);

    QByteArray h;
    h.append(static_cast<char>(0x74));
    putLe(h, flags, 2);
    // The header size is the 30 bytes of fixed fields appended below, plus the 2-byte CRC that
    // rar4Block prepends, plus the name: "a.txt" gives 32 + 5 = 37.
    putLe(h, 32 + name.size(), 2);
    putLe(h, static_cast<quint64>(data.size()), 4);
    // A Unix link declares its target's length, because the target is its data.
    putLe(h, static_cast<quint64>(isDir ? 0 : isLink ? data.size() : declared(e)), 4);
    h.append(static_cast<char>(windows ? 2 : 3)); // Win32 or Unix
    // Checksum of the data before damaged() changes it.
    putLe(h, crc32Of(data), 4);
    putLe(h, kDosTime, 4);
    h.append(static_cast<char>(20));   // version needed: 2.0
    h.append(static_cast<char>(0x30)); // stored
    putLe(h, static_cast<quint64>(name.size()), 2);
    putLe(h, attributes, 4);
    h += name;
    return rar4Block(h, damage) + damaged(data, e);
}

QByteArray makeRar4(const std::vector<RarEntry>& entries, const RarOptions& options)
{
    // The explicit length keeps the trailing NUL byte that a plain string literal would drop.
    QByteArray out("Rar!\x1a\x07\x00", 7);
    QByteArray main;
    main.append(static_cast<char>(0x73));
    putLe(main, 0, 2);  // flags
    // 13 bytes in all: 2 CRC + 1 type + 2 flags + 2 size + 2 + 4 reserved.
    putLe(main, 13, 2); // header size
    putLe(main, 0, 2);  // reserved
    putLe(main, 0, 4);  // reserved
    // The main header is never damaged; damagedHeader only indexes entries.
    out += rar4Block(main, false);
    for (size_t i = 0; i < entries.size(); ++i)
        out += rar4FileBlock(entries[i], options.damagedHeader == static_cast<int>(i));
    if (!options.withoutEnd) {
        QByteArray end;
        end.append(static_cast<char>(0x7b));
        putLe(end, 0x4000, 2);
        // 7 bytes in all: 2 CRC + 1 type + 2 flags + 2 size, with no further fields.
        putLe(end, 7, 2);
        out += rar4Block(end, false);
    }
    return out;
}

} // namespace

RarEntry RarEntry::file(const QString& name, const QByteArray& data, int unixMode)
{
    RarEntry e;
    e.name = name;
    e.data = data;
    e.unixMode = unixMode;
    return e;
}

RarEntry RarEntry::directory(const QString& name, int unixMode)
{
    RarEntry e;
    e.name = name;
    e.kind = Kind::Directory;
    e.unixMode = unixMode;
    return e;
}

RarEntry RarEntry::symlink(const QString& name, const QString& target)
{
    RarEntry e;
    e.name = name;
    e.kind = Kind::Symlink;
    e.linkTarget = target;
    // Symlinks are always written as Unix entries, so they never take the Windows attribute
    // branch.
    e.unixMode = 0777;
    return e;
}

RarEntry RarEntry::truncated(const QString& name, const QByteArray& data, qint64 declaredSize)
{
    // Mode 0644 by default, like file().
    RarEntry e = file(name, data);
    e.declaredSize = declaredSize;
    return e;
}

QByteArray makeRar(RarFormat format, const std::vector<RarEntry>& entries, const RarOptions& options)
{
    QByteArray out = format == RarFormat::Rar5 ? makeRar5(entries, options) : makeRar4(entries, options);
    // truncate() at or past the end leaves the bytes unchanged, so a large cutAt keeps the whole
    // archive.
    if (options.cutAt >= 0)
        out.truncate(options.cutAt);
    return out;
}

bool writeRar(const QString& path, RarFormat format, const std::vector<RarEntry>& entries, const RarOptions& options)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray bytes = makeRar(format, entries, options);
    // A short write or a failed flush also returns false; the file closes when f goes out of
    // scope.
    return f.write(bytes) == bytes.size() && f.flush();
}

} // namespace dayloom::testing
