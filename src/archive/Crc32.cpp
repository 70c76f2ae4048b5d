/*
 * Computes the zlib CRC32 of data passed in pieces. On x86 builds whose processor has PCLMULQDQ
 * and SSE4.1, crc32Update hands the longest 16-byte-multiple prefix of any piece of at least 64
 * bytes to fold. The remaining 0 to 15 bytes go to zlib's crc32_z, with the CRC carried from one
 * to the other. Everywhere else, every byte goes to zlib.
 */
#include "archive/Crc32.h"

#include <zlib.h>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
// Defined only where the x86 intrinsics exist; it gates both fold and the processor check.
#define DAYLOOM_CRC_FOLD 1
#endif

namespace dayloom::archive {
namespace {

#ifdef DAYLOOM_CRC_FOLD

// Folds size bytes (a multiple of 16, at least 64) into the CRC register
// value crc (inverted, as the folding works on it), then reduces it to 32
// bits (Intel's "Fast CRC Computation Using PCLMULQDQ", bit-reflected form).
__attribute__((target("pclmul,sse4.1"))) uint32_t fold(const unsigned char* buf, size_t size, uint32_t crc)
{
    // Folding constants, stored in pairs so that each pair loads into one 128-bit register.
    alignas(16) static const uint64_t k1k2[] = {0x0154442bd4, 0x01c6e41596};
    alignas(16) static const uint64_t k3k4[] = {0x01751997d0, 0x00ccaa009e};
    alignas(16) static const uint64_t k5k0[] = {0x0163cd6124, 0x0000000000};
    alignas(16) static const uint64_t poly[] = {0x01db710641, 0x01f7011641};

    __m128i x1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(buf + 0x00));
    __m128i x2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(buf + 0x10));
    __m128i x3 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(buf + 0x20));
    __m128i x4 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(buf + 0x30));
    // The CRC register is XORed into the first 32 bits of the message.
    x1 = _mm_xor_si128(x1, _mm_cvtsi32_si128(static_cast<int>(crc)));
    __m128i x0 = _mm_load_si128(reinterpret_cast<const __m128i*>(k1k2));
    buf += 64;
    size -= 64;

    // Each pass multiplies both 64-bit halves of the four 128-bit lanes by the k1k2 pair and adds
    // in the next 64 bytes, carrying the four-lane remainder forward by 512 bits.
    while (size >= 64) {
        const __m128i x5 = _mm_clmulepi64_si128(x1, x0, 0x00);
        const __m128i x6 = _mm_clmulepi64_si128(x2, x0, 0x00);
        const __m128i x7 = _mm_clmulepi64_si128(x3, x0, 0x00);
        const __m128i x8 = _mm_clmulepi64_si128(x4, x0, 0x00);
        x1 = _mm_clmulepi64_si128(x1, x0, 0x11);
        x2 = _mm_clmulepi64_si128(x2, x0, 0x11);
        x3 = _mm_clmulepi64_si128(x3, x0, 0x11);
        x4 = _mm_clmulepi64_si128(x4, x0, 0x11);
        x1 = _mm_xor_si128(_mm_xor_si128(x1, x5), _mm_loadu_si128(reinterpret_cast<const __m128i*>(buf + 0x00)));
        x2 = _mm_xor_si128(_mm_xor_si128(x2, x6), _mm_loadu_si128(reinterpret_cast<const __m128i*>(buf + 0x10)));
        x3 = _mm_xor_si128(_mm_xor_si128(x3, x7), _mm_loadu_si128(reinterpret_cast<const __m128i*>(buf + 0x20)));
        x4 = _mm_xor_si128(_mm_xor_si128(x4, x8), _mm_loadu_si128(reinterpret_cast<const __m128i*>(buf + 0x30)));
        buf += 64;
        size -= 64;
    }

    // Fewer than 64 bytes remain now; the k3k4 pair folds x2, x3 and x4 into x1 one at a time.
    x0 = _mm_load_si128(reinterpret_cast<const __m128i*>(k3k4));
    __m128i x5 = _mm_clmulepi64_si128(x1, x0, 0x00);
    x1 = _mm_clmulepi64_si128(x1, x0, 0x11);
    x1 = _mm_xor_si128(_mm_xor_si128(x1, x2), x5);
    x5 = _mm_clmulepi64_si128(x1, x0, 0x00);
    x1 = _mm_clmulepi64_si128(x1, x0, 0x11);
    x1 = _mm_xor_si128(_mm_xor_si128(x1, x3), x5);
    x5 = _mm_clmulepi64_si128(x1, x0, 0x00);
    x1 = _mm_clmulepi64_si128(x1, x0, 0x11);
    x1 = _mm_xor_si128(_mm_xor_si128(x1, x4), x5);

    // Runs 0 to 3 times: 112 bytes leave 48 after the first load and no main pass, so three
    // passes.
    while (size >= 16) {
        x2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(buf));
        x5 = _mm_clmulepi64_si128(x1, x0, 0x00);
        x1 = _mm_clmulepi64_si128(x1, x0, 0x11);
        x1 = _mm_xor_si128(_mm_xor_si128(x1, x2), x5);
        buf += 16;
        size -= 16;
    }

    // 128 bits to 64.
    x2 = _mm_clmulepi64_si128(x1, x0, 0x10);
    // This mask keeps the low 32 bits of each 64-bit half.
    x3 = _mm_setr_epi32(~0, 0, ~0, 0);
    x1 = _mm_srli_si128(x1, 8);
    x1 = _mm_xor_si128(x1, x2);
    x0 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(k5k0));
    x2 = _mm_srli_si128(x1, 4);
    x1 = _mm_and_si128(x1, x3);
    x1 = _mm_clmulepi64_si128(x1, x0, 0x00);
    x1 = _mm_xor_si128(x1, x2);

    // Barrett reduction to 32 bits.
    x0 = _mm_load_si128(reinterpret_cast<const __m128i*>(poly));
    x2 = _mm_and_si128(x1, x3);
    x2 = _mm_clmulepi64_si128(x2, x0, 0x10);
    x2 = _mm_and_si128(x2, x3);
    x2 = _mm_clmulepi64_si128(x2, x0, 0x00);
    x1 = _mm_xor_si128(x1, x2);
    // The reduced CRC sits in the second 32-bit lane.
    return static_cast<uint32_t>(_mm_extract_epi32(x1, 1));
}

bool canFold()
{
    // Queried once; the function-local static is initialised thread-safely, and later calls reuse
    // it.
    static const bool yes = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
    return yes;
}

#endif

} // namespace

uint32_t crc32Update(uint32_t crc, const void* data, size_t size)
{
    auto bytes = static_cast<const unsigned char*>(data);
#ifdef DAYLOOM_CRC_FOLD
    // Pieces under 64 bytes go wholly to zlib, since fold needs at least 64.
    if (size >= 64 && canFold()) {
        // Rounds down to a multiple of 16: 100 bytes fold 96 and leave 4 for zlib.
        const size_t bulk = size & ~size_t(15);
        // zlib's running value is the register inverted, so it is inverted into fold's form and
        // the result back.
        crc = ~fold(bytes, bulk, ~crc);
        bytes += bulk;
        size -= bulk;
    }
#endif
    // Takes whatever fold left, possibly nothing, continuing from the carried CRC.
    return static_cast<uint32_t>(::crc32_z(crc, bytes, size));
}

} // namespace dayloom::archive
