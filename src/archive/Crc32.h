#pragma once
// CRC32 (the zlib/RAR one) of data passed in pieces: zlib's, with the bulk
// folded by carry-less multiplication where the processor has it. At several
// GB/s it keeps checking stored archive data from costing more than the
// writing of it.

#include <cstddef>
#include <cstdint>

namespace dayloom::archive {

// crc: 0 to start, then the value returned for the previous piece.
uint32_t crc32Update(uint32_t crc, const void* data, size_t size);

} // namespace dayloom::archive
