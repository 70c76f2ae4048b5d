#pragma once
// BLAKE2sp (eight BLAKE2s leaves and a root, 32-byte digest): the data hash
// a RAR5 archive may carry instead of a CRC32.

#include <array>
#include <cstddef>
#include <cstdint>

namespace dayloom::archive {

class Blake2s {
public:
    // A BLAKE2s state with the tree parameters of one node.
    Blake2s(uint8_t fanout, uint8_t depth, uint64_t nodeOffset, uint8_t nodeDepth, uint8_t innerLength, bool lastNode);
    void update(const uint8_t* data, size_t size);
    std::array<uint8_t, 32> final();

private:
    void compress(const uint8_t* block, bool last);
    uint32_t h_[8];
    uint64_t counter_ = 0;
    uint8_t buffer_[64];
    size_t buffered_ = 0;
    bool lastNode_;
};

class Blake2sp {
public:
    Blake2sp();
    void update(const uint8_t* data, size_t size);
    std::array<uint8_t, 32> final();

private:
    Blake2s leaves_[8];
    uint8_t stripe_[8 * 64];
    size_t filled_ = 0; // bytes of the current 512-byte stripe
};

} // namespace dayloom::archive
