#pragma once
// The pieces every RAR5 archive is made of: its signature, first and last
// blocks, variable-length integers, the block frame with its CRC32, and the
// redirection record of a link. The release packer and the test fixtures'
// writer both build on them.

#include <QByteArray>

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

// Appends a file system redirection record (type 1: Unix symbolic link,
// 2: Windows link, 5: a copy of the file named by target) to a header's extra area.
void appendRedirection(QByteArray& extra, quint64 type, const QByteArray& target);

} // namespace dayloom::archive::rar5
