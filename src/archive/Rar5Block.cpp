/*
 * Encodes the RAR5 framing pieces as byte arrays: variable-length integers, little-endian words
 * and CRC-framed header blocks. It also builds the main, end and file header blocks and the link
 * redirection record from them. A file block never holds the file's data; that data follows the
 * block.
 */
#include "archive/Rar5Block.h"

#include "archive/Crc32.h"

namespace dayloom::archive::rar5 {

void putVint(QByteArray& out, quint64 value)
{
    // The do-while emits a single zero byte for 0; 300 gives 0xAC, then 0x02.
    do {
        quint8 byte = value & 0x7f;
        value >>= 7;
        if (value)
            byte |= 0x80;
        out.append(static_cast<char>(byte));
    } while (value);
}

void putLe32(QByteArray& out, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        out.append(static_cast<char>((value >> (8 * i)) & 0xff));
}

QByteArray block(const QByteArray& header)
{
    QByteArray sized;
    // The size counts only the header. The CRC covers the size vint and the header, and leads the
    // result as 4 little-endian bytes.
    putVint(sized, static_cast<quint64>(header.size()));
    sized += header;
    QByteArray out;
    putLe32(out, crc32Update(0, sized.constData(), static_cast<size_t>(sized.size())));
    return out + sized;
}

QByteArray signature()
{
    return QByteArray("Rar!\x1a\x07\x01\x00", 8);
}

QByteArray archiveStart()
{
    QByteArray main;
    putVint(main, 1); // main header
    putVint(main, 0); // no extra area, no data
    putVint(main, 0); // archive flags
    return signature() + block(main);
}

QByteArray endBlock()
{
    QByteArray end;
    putVint(end, 5); // end of archive
    putVint(end, 0);
    putVint(end, 0); // last volume
    return block(end);
}

QByteArray fileBlock(const FileHeader& file)
{
    QByteArray h;
    putVint(h, 2); // file header
    // A data size is always given, also 0: libarchive refuses a file header
    // without one.
    putVint(h, (file.extra.isEmpty() ? 0 : 0x01) | 0x02);
    if (!file.extra.isEmpty())
        putVint(h, static_cast<quint64>(file.extra.size()));
    putVint(h, file.dataSize);
    putVint(h, (file.directory ? 0x01 : 0) | 0x02 | (file.crc ? 0x04 : 0)); // folder, mtime, CRC32
    putVint(h, file.unpackedSize);
    putVint(h, file.attributes);
    putLe32(h, file.mtime);
    if (file.crc)
        putLe32(h, *file.crc);
    putVint(h, 0); // stored, no dictionary
    putVint(h, file.host);
    // The name length precedes the name; the extra area, whose size was given earlier, comes last.
    putVint(h, static_cast<quint64>(file.name.size()));
    return block(h + file.name + file.extra);
}

void appendRedirection(QByteArray& extra, quint64 type, const QByteArray& target)
{
    QByteArray record;
    putVint(record, 5); // file system redirection
    putVint(record, type);
    putVint(record, 0); // flags
    putVint(record, static_cast<quint64>(target.size()));
    record += target;
    // Each extra record is prefixed by its own size, which counts its type, fields and target.
    putVint(extra, static_cast<quint64>(record.size()));
    extra += record;
}

} // namespace dayloom::archive::rar5
