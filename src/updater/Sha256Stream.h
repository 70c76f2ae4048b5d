#pragma once
// SHA-256 over bytes that come in pieces (OpenSSL's digest, which uses the
// processor's SHA instructions where there are any): the download hashes
// day.rar as it arrives, so the install need not read it once more.

#include <QByteArray>

#include <memory>

namespace dayloom::release {

class Sha256Stream {
public:
    // inBackground: the digest runs on a thread of its own, beside the one
    // that feeds it (a download goes on at full speed on the other core);
    // update() then copies each piece into a bounded queue.
    explicit Sha256Stream(bool inBackground = false);
    ~Sha256Stream();
    Sha256Stream(const Sha256Stream&) = delete;
    Sha256Stream& operator=(const Sha256Stream&) = delete;

    void update(const char* data, qsizetype size);
    // The 64 lower-case hex digits; empty when the digest failed. Once only.
    QByteArray finalHex();

private:
    struct State;
    std::unique_ptr<State> d;
};

} // namespace dayloom::release
