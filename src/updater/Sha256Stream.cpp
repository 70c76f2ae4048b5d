/*
 * Computes SHA-256 with OpenSSL over pieces fed one after another, either on the caller's thread
 * or on a worker thread. In background mode, update copies each piece into a queue of at most
 * kMaxQueued entries, and the worker pops and digests them in order. finalHex first stops the
 * worker, which drains the queue, and then finalizes. The ok flag carries any failure through to
 * an empty result.
 */
#include "updater/Sha256Stream.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include <openssl/evp.h>

namespace dayloom::release {
namespace {

// Pieces waiting for the background digest: a few megabytes at most.
constexpr size_t kMaxQueued = 8;

} // namespace

struct Sha256Stream::State {
    EVP_MD_CTX* context = nullptr;
    bool ok = false;

    // The background digest.
    std::thread worker;
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<QByteArray> queue;
    bool ended = false;

    void digest(const char* data, qsizetype size)
    {
        // Once an update fails, ok stays false, so later pieces are skipped and finalHex returns
        // empty.
        if (ok && size > 0)
            ok = EVP_DigestUpdate(context, data, size_t(size)) == 1;
    }

    void run()
    {
        for (;;) {
            QByteArray piece;
            {
                std::unique_lock lock(mutex);
                changed.wait(lock, [this] { return ended || !queue.empty(); });
                // Returns only when the queue is empty, so pieces queued before stop are still
                // digested.
                if (queue.empty())
                    return;
                piece = std::move(queue.front());
                queue.pop_front();
            }
            // Wakes an update blocked on a full queue.
            changed.notify_all();
            digest(piece.constData(), piece.size());
        }
    }

    void stop()
    {
        if (!worker.joinable())
            return;
        {
            std::lock_guard lock(mutex);
            ended = true;
        }
        changed.notify_all();
        worker.join();
    }
};

Sha256Stream::Sha256Stream(bool inBackground) : d(std::make_unique<State>())
{
    d->context = EVP_MD_CTX_new();
    d->ok = d->context && EVP_DigestInit_ex(d->context, EVP_sha256(), nullptr) == 1;
    // Without a worker, update digests inline.
    if (inBackground && d->ok)
        d->worker = std::thread([state = d.get()] { state->run(); });
}

Sha256Stream::~Sha256Stream()
{
    d->stop();
    EVP_MD_CTX_free(d->context);
}

void Sha256Stream::update(const char* data, qsizetype size)
{
    if (!d->worker.joinable()) {
        d->digest(data, size);
        return;
    }
    if (size <= 0)
        return;
    QByteArray piece(data, size);
    std::unique_lock lock(d->mutex);
    // The feeder blocks while eight pieces wait, which bounds memory.
    d->changed.wait(lock, [this] { return d->queue.size() < kMaxQueued; });
    d->queue.push_back(std::move(piece));
    lock.unlock();
    d->changed.notify_all();
}

QByteArray Sha256Stream::finalHex()
{
    d->stop();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!d->ok || EVP_DigestFinal_ex(d->context, digest, &length) != 1)
        return {};
    // Cleared so that a second call returns empty instead of finalizing again.
    d->ok = false;
    return QByteArray(reinterpret_cast<const char*>(digest), int(length)).toHex();
}

} // namespace dayloom::release
