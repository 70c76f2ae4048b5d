/*
 * Computes BLAKE2s and BLAKE2sp digests of data fed in pieces. Each Blake2s seeds its chaining
 * words from the constructor's tree parameters and buffers input in 64-byte blocks. It holds the
 * latest full block back, so final can compress it with the last-block flag. Blake2sp hands out
 * its input in 512-byte stripes of eight 64-byte slices, one slice per leaf. On final it gives the
 * partial stripe to the leaves, then feeds their eight 32-byte digests, in leaf order, to a root
 * node whose digest it returns.
 */
#include "archive/Blake2sp.h"

#include <cstring>

namespace dayloom::archive {
namespace {

// The eight starting chaining words; every compression also copies them into v[8..15].
constexpr uint32_t kIv[8] = {0x6A09E667, 0xBB67AE85, 0x3C6EF372, 0xA54FF53A,
                             0x510E527F, 0x9B05688C, 0x1F83D9AB, 0x5BE0CD19};

// Message word order for each of the ten rounds: round r's step i reads m[kSigma[r][2i]] and
// m[kSigma[r][2i+1]].
constexpr uint8_t kSigma[10][16] = {
    {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, {14, 10, 4, 8, 9, 15, 13, 6, 1, 12, 0, 2, 11, 7, 5, 3},
    {11, 8, 12, 0, 5, 2, 15, 13, 10, 14, 3, 6, 7, 1, 9, 4}, {7, 9, 3, 1, 13, 12, 11, 14, 2, 6, 5, 10, 4, 0, 15, 8},
    {9, 0, 5, 7, 2, 4, 10, 15, 14, 1, 11, 12, 6, 8, 3, 13}, {2, 12, 6, 10, 0, 11, 8, 3, 4, 13, 7, 5, 15, 14, 1, 9},
    {12, 5, 1, 15, 14, 13, 4, 10, 0, 7, 6, 3, 9, 2, 8, 11}, {13, 11, 7, 14, 12, 1, 3, 9, 5, 0, 15, 4, 8, 6, 2, 10},
    {6, 15, 14, 9, 11, 3, 0, 8, 12, 2, 13, 7, 1, 4, 10, 5}, {10, 2, 8, 4, 7, 6, 1, 5, 15, 11, 9, 14, 3, 12, 13, 0},
};

inline uint32_t rotr(uint32_t x, int n)
{
    // Here n is only 16, 12, 8 or 7, so neither shift reaches 32.
    return (x >> n) | (x << (32 - n));
}

inline uint32_t load32(const uint8_t* p)
{
    // Little-endian, whatever the host's byte order.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

} // namespace

Blake2s::Blake2s(uint8_t fanout, uint8_t depth, uint64_t nodeOffset, uint8_t nodeDepth, uint8_t innerLength,
                 bool lastNode)
    : lastNode_(lastNode)
{
    // Digest length 32 and key length 0 fill the low bytes, then fanout and depth. The node offset
    // spans p[2] and the low half of p[3], with node depth and inner length above it. Blake2sp's
    // leaf i passes offset i and node depth 0; its root passes offset 0 and node depth 1.
    const uint32_t p[8] = {32u | uint32_t(fanout) << 16 | uint32_t(depth) << 24,
                           0,
                           uint32_t(nodeOffset),
                           uint32_t(nodeOffset >> 32) | uint32_t(nodeDepth) << 16 | uint32_t(innerLength) << 24,
                           0,
                           0,
                           0,
                           0};
    for (int i = 0; i < 8; ++i)
        h_[i] = kIv[i] ^ p[i];
}

void Blake2s::compress(const uint8_t* block, bool last)
{
    uint32_t m[16];
    for (int i = 0; i < 16; ++i)
        m[i] = load32(block + 4 * i);
    uint32_t v[16];
    for (int i = 0; i < 8; ++i) {
        v[i] = h_[i];
        v[i + 8] = kIv[i];
    }
    // counter_ already counts this block's bytes: of two full blocks, the first is compressed with
    // 64 and the second with 128.
    v[12] ^= uint32_t(counter_);
    v[13] ^= uint32_t(counter_ >> 32);
    // The final flag inverts v[14]; a node built as last (leaf 7 and the root in Blake2sp) also
    // inverts v[15].
    if (last) {
        v[14] = ~v[14];
        if (lastNode_)
            v[15] = ~v[15];
    }
    // Mixes the two message words chosen by round r and step i into state words a, b, c and d.
    auto g = [&](int r, int i, int a, int b, int c, int d) {
        v[a] = v[a] + v[b] + m[kSigma[r][2 * i]];
        v[d] = rotr(v[d] ^ v[a], 16);
        v[c] = v[c] + v[d];
        v[b] = rotr(v[b] ^ v[c], 12);
        v[a] = v[a] + v[b] + m[kSigma[r][2 * i + 1]];
        v[d] = rotr(v[d] ^ v[a], 8);
        v[c] = v[c] + v[d];
        v[b] = rotr(v[b] ^ v[c], 7);
    };
    // Each round mixes the four columns first, then the four diagonals.
    for (int r = 0; r < 10; ++r) {
        g(r, 0, 0, 4, 8, 12);
        g(r, 1, 1, 5, 9, 13);
        g(r, 2, 2, 6, 10, 14);
        g(r, 3, 3, 7, 11, 15);
        g(r, 4, 0, 5, 10, 15);
        g(r, 5, 1, 6, 11, 12);
        g(r, 6, 2, 7, 8, 13);
        g(r, 7, 3, 4, 9, 14);
    }
    // Both halves of the working state are folded back into the chaining words.
    for (int i = 0; i < 8; ++i)
        h_[i] ^= v[i] ^ v[i + 8];
}

void Blake2s::update(const uint8_t* data, size_t size)
{
    while (size > 0) {
        // The last block is kept back: it is compressed with the final flag.
        if (buffered_ == 64) {
            counter_ += 64;
            compress(buffer_, false);
            buffered_ = 0;
        }
        // A block can fill here but is compressed only when more input arrives, so a 128-byte
        // message leaves its second block for final.
        const size_t n = std::min(size, 64 - buffered_);
        std::memcpy(buffer_ + buffered_, data, n);
        buffered_ += n;
        data += n;
        size -= n;
    }
}

std::array<uint8_t, 32> Blake2s::final()
{
    // Padding is not counted: 100 bytes give counters 64, then 100. With no input at all, a
    // zero-filled block is compressed with counter 0.
    counter_ += buffered_;
    std::memset(buffer_ + buffered_, 0, 64 - buffered_);
    compress(buffer_, true);
    std::array<uint8_t, 32> out{};
    // The digest is the eight chaining words, each written low byte first.
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 4; ++j)
            out[4 * i + j] = uint8_t(h_[i] >> (8 * j));
    return out;
}

// All eight leaves share fanout 8, depth 2 and inner length 32, and take node offset i; only leaf
// 7 is built as the last node.
Blake2sp::Blake2sp()
    : leaves_{{8, 2, 0, 0, 32, false}, {8, 2, 1, 0, 32, false}, {8, 2, 2, 0, 32, false}, {8, 2, 3, 0, 32, false},
              {8, 2, 4, 0, 32, false}, {8, 2, 5, 0, 32, false}, {8, 2, 6, 0, 32, false}, {8, 2, 7, 0, 32, true}}
{
}

void Blake2sp::update(const uint8_t* data, size_t size)
{
    // Block k of 64 bytes goes to leaf k mod 8.
    while (size > 0) {
        // Only whole stripes are handed to the leaves here; a partial one waits for more input or
        // for final.
        const size_t n = std::min(size, sizeof stripe_ - filled_);
        std::memcpy(stripe_ + filled_, data, n);
        filled_ += n;
        data += n;
        size -= n;
        if (filled_ == sizeof stripe_) {
            for (int i = 0; i < 8; ++i)
                leaves_[i].update(stripe_ + 64 * i, 64);
            filled_ = 0;
        }
    }
}

std::array<uint8_t, 32> Blake2sp::final()
{
    // Slices of the partial stripe go out in order: with 100 bytes filled, leaf 0 gets 64, leaf 1
    // gets 36, and leaves 2 to 7 get nothing.
    for (size_t i = 0; i < 8; ++i) {
        const size_t at = 64 * i;
        if (filled_ > at)
            leaves_[i].update(stripe_ + at, std::min<size_t>(64, filled_ - at));
    }
    // The root's input is the 256 bytes of leaf digests, four blocks.
    Blake2s root(8, 2, 0, 1, 32, true);
    for (auto& leaf : leaves_) {
        const auto digest = leaf.final();
        root.update(digest.data(), digest.size());
    }
    return root.final();
}

} // namespace dayloom::archive
