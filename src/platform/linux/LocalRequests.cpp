// The endpoint is a Unix-domain stream socket at the path Qt's QLocalServer
// would give the same name, and a request is a line of text, so a program
// built on either answers the other. Qt's own local socket is not used: it
// is Qt Network, over a megabyte of the idle widget's memory for one socket.
#include "platform/Platform.h"

#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace dayloom {

namespace {

QByteArray endpointPath(const QString& name)
{
    if (name.startsWith(u'/'))
        return QFile::encodeName(name);
    return QFile::encodeName(QDir::cleanPath(QDir::tempPath()) + u'/' + name);
}

// The address of a path, or false when the path is too long for one.
bool addressOf(const QByteArray& path, sockaddr_un& address)
{
    address = {};
    address.sun_family = AF_UNIX;
    if (path.size() >= qsizetype(sizeof(address.sun_path)))
        return false;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    return true;
}

void closeDescriptor(int fd)
{
    // Never retried: Linux frees the descriptor even when close() is interrupted.
    ::close(fd);
}

// One accepted connection: every chunk it sends is a request; it ends when
// the other side closes.
class Connection : public QObject {
public:
    Connection(int fd, const std::function<void()>& onRequest, QObject* parent)
        : QObject(parent), fd_(fd), notifier_(fd, QSocketNotifier::Read, this), onRequest_(onRequest)
    {
        connect(&notifier_, &QSocketNotifier::activated, this, &Connection::readAll);
    }
    ~Connection() override { closeDescriptor(fd_); }

private:
    void readAll()
    {
        char buffer[256];
        bool request = false;
        for (;;) {
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n > 0) {
                // Only the fact of a request counts; its bytes are not looked at.
                request = true;
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                break;
            // End of the connection, or an error on it.
            notifier_.setEnabled(false);
            deleteLater();
            break;
        }
        if (request && onRequest_)
            onRequest_();
    }

    int fd_;
    QSocketNotifier notifier_;
    std::function<void()> onRequest_;
};

class Listener : public QObject {
public:
    Listener(int fd, QByteArray path, std::function<void()> onRequest)
        : fd_(fd), path_(std::move(path)), notifier_(fd, QSocketNotifier::Read, this), onRequest_(std::move(onRequest))
    {
        connect(&notifier_, &QSocketNotifier::activated, this, &Listener::acceptAll);
    }
    ~Listener() override
    {
        closeDescriptor(fd_);
        ::unlink(path_.constData());
    }

private:
    void acceptAll()
    {
        for (;;) {
            const int client = ::accept4(fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (client < 0) {
                if (errno == EINTR || errno == ECONNABORTED)
                    continue;
                if (errno != EAGAIN && errno != EWOULDBLOCK) {
                    // Out of descriptors or memory: the waiting connection
                    // would wake us again at once. Try again in a while.
                    notifier_.setEnabled(false);
                    QTimer::singleShot(1000, this, [this] { notifier_.setEnabled(true); });
                }
                return;
            }
            new Connection(client, onRequest_, this);
        }
    }

    int fd_;
    QByteArray path_;
    QSocketNotifier notifier_;
    std::function<void()> onRequest_;
};

} // namespace

std::unique_ptr<QObject> listenForRequests(const QString& name, std::function<void()> onRequest)
{
    const QByteArray path = endpointPath(name);
    // Bound in a folder of its own that only the user may enter, made
    // user-only there and only then moved into place: never reachable by
    // others, not even for a moment.
    QByteArray folder = path + ".XXXXXX";
    if (!::mkdtemp(folder.data()))
        return nullptr;
    const QByteArray staged = folder + "/s"; // longer than the path itself
    sockaddr_un address{};
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    const bool ok = fd >= 0 && addressOf(staged, address)
                    && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0
                    && ::chmod(staged.constData(), S_IRUSR | S_IWUSR) == 0
                    && ::listen(fd, 8) == 0
                    // An endpoint left by a crash is replaced: the caller holds
                    // the program's lock, so no running program owns it.
                    && ::rename(staged.constData(), path.constData()) == 0;
    ::unlink(staged.constData());
    ::rmdir(folder.constData());
    if (!ok) {
        if (fd >= 0)
            closeDescriptor(fd);
        return nullptr;
    }
    return std::make_unique<Listener>(fd, path, std::move(onRequest));
}

namespace {

bool waitFor(int fd, short events, int timeoutMs)
{
    pollfd p{fd, events, 0};
    int n;
    do {
        n = ::poll(&p, 1, timeoutMs);
    } while (n < 0 && errno == EINTR);
    return n > 0 && (p.revents & events);
}

// A connected socket to the endpoint, or -1.
int connectTo(const QString& name, int timeoutMs)
{
    sockaddr_un address{};
    if (!addressOf(endpointPath(name), address))
        return -1;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (!connected && (errno == EAGAIN || errno == EINPROGRESS) && waitFor(fd, POLLOUT, timeoutMs)) {
        int error = 0;
        socklen_t size = sizeof error;
        connected = ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
    }
    if (!connected) {
        closeDescriptor(fd);
        return -1;
    }
    return fd;
}

} // namespace

bool endpointAnswers(const QString& name, int timeoutMs)
{
    const int fd = connectTo(name, timeoutMs);
    if (fd < 0)
        return false;
    closeDescriptor(fd);
    return true;
}

bool sendRequest(const QString& name, int timeoutMs)
{
    const int fd = connectTo(name, timeoutMs);
    if (fd < 0)
        return false;
    bool sent = false;
    {
        static const char request[] = "show-menu\n";
        ssize_t n;
        do {
            n = ::send(fd, request, sizeof request - 1, MSG_NOSIGNAL);
        } while (n < 0 && errno == EINTR);
        if (n < 0 && errno == EAGAIN && waitFor(fd, POLLOUT, timeoutMs)) {
            do {
                n = ::send(fd, request, sizeof request - 1, MSG_NOSIGNAL);
            } while (n < 0 && errno == EINTR);
        }
        sent = n == ssize_t(sizeof request - 1);
    }
    closeDescriptor(fd);
    return sent;
}

} // namespace dayloom
