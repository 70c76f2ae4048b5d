// Every reader of a data file refuses what is no regular file (a pipe, a
// device, a socket, a folder) at once, with its usual error, and still reads a
// regular file reached through a symbolic link.

#include "io/RegularFile.h"
#include "data/BellTimesFile.h"
#include "data/LessonTable.h"
#include "data/MoodMarks.h"
#include "data/OptionsFile.h"
#include "data/SchoolYearFile.h"
#include "io/Errors.h"
#include "io/SmallTextFile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <cstring>
#include <functional>
#include <future>
#include <vector>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace dayloom;

namespace {

struct Reader {
    const char* name; // the data file it reads
    std::function<void(const QString&)> read;
    bool fileOpenError; // FileOpenError naming the file; otherwise InOutError
};

const std::vector<Reader>& readers()
{
    static const std::vector<Reader> all{
        {"urok.dat", [](const QString& p) { (void)LessonTable::read(p); }, true},
        {"opt.dat", [](const QString& p) { (void)readOptions(p, OptionField::Opacity); }, false},
        {"poz.cfg", [](const QString& p) { readPosition(p, [](PositionField, qint32) {}); }, false},
        {"smile.dat", [](const QString& p) { readMoodMarks(p, [](size_t, qint32) {}); }, false},
        {"zvonki.dat", [](const QString& p) { (void)BellTimesFile::read(p); }, true},
        {"nedelya.dat", [](const QString& p) { (void)SchoolYearFile::read(p); }, true},
    };
    return all;
}

enum class Kind { Pipe, Device, Socket, Folder };

// What the reader said, or "hung" when it was still waiting after a few
// seconds (it is then set free, so the test can end).
QString outcome(const Reader& reader, const QString& path)
{
    auto done = std::async(std::launch::async, [&]() -> QString {
        try {
            reader.read(path);
        } catch (const FileOpenError& e) {
            return QStringLiteral("FileOpenError: ") + e.text();
        } catch (const InOutError& e) {
            return QStringLiteral("InOutError %1").arg(e.code());
        } catch (const Error& e) {
            return QStringLiteral("Error: ") + e.text();
        }
        return QStringLiteral("read");
    });
    if (done.wait_for(std::chrono::seconds(3)) == std::future_status::ready)
        return done.get();
    // A writer coming and going lets a reader blocked on a pipe see its end.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NONBLOCK);
    if (fd >= 0)
        ::close(fd);
    done.wait();
    return QStringLiteral("hung");
}

void make(Kind kind, const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    switch (kind) {
    case Kind::Pipe: ASSERT_EQ(::mkfifo(native.constData(), 0644), 0); break;
    case Kind::Device: ASSERT_TRUE(QFile::link("/dev/zero", path)); break;
    case Kind::Folder: ASSERT_EQ(::mkdir(native.constData(), 0755), 0); break;
    case Kind::Socket: {
        const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(s, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        ASSERT_LT(size_t(native.size()), sizeof address.sun_path);
        std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
        ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ::close(s);
        break;
    }
    }
}

} // namespace

TEST(RegularFile, EveryReaderRefusesWhatIsNoRegularFileAtOnce)
{
    // Short paths: a socket's name must fit its address.
    const struct {
        Kind kind;
        const char* label;
        const char* reason; // of FileOpenError
    } kinds[] = {{Kind::Pipe, "a pipe", "Not a regular file"},
                 {Kind::Device, "a link to /dev/zero", "Not a regular file"},
                 {Kind::Socket, "a socket", "Not a regular file"},
                 {Kind::Folder, "a folder", "Is a directory"}};
    for (const auto& kind : kinds) {
        for (const Reader& reader : readers()) {
            QTemporaryDir dir(QStringLiteral("/tmp/dl-XXXXXX"));
            ASSERT_TRUE(dir.isValid());
            const QString path = dir.filePath(QString::fromLatin1(reader.name));
            make(kind.kind, path);
            const QString expected = reader.fileOpenError
                                         ? QStringLiteral("FileOpenError: Cannot open file \"%1\". %2")
                                               .arg(QString::fromLatin1(reader.name), QString::fromLatin1(kind.reason))
                                         : QStringLiteral("InOutError 5");
            EXPECT_EQ(outcome(reader, path), expected) << reader.name << " as " << kind.label;
        }
    }
}

TEST(RegularFile, ALinkToARegularFileIsRead)
{
    QTemporaryDir dir;
    const QString elsewhere = dir.filePath("synced-timetable.dat");
    QFile f(elsewhere);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Математика\r\n");
    f.close();
    ASSERT_TRUE(QFile::link(elsewhere, dir.filePath("urok.dat")));
    EXPECT_EQ(LessonTable::read(dir.filePath("urok.dat")).line(0), QString::fromUtf8("Математика"));

    OpenFailure failure;
    std::FILE* opened = openRegularFile(dir.filePath("urok.dat"), &failure);
    ASSERT_NE(opened, nullptr);
    // Opened in blocking mode after all: the readers use plain reads.
    EXPECT_EQ(::fcntl(::fileno(opened), F_GETFL) & O_NONBLOCK, 0);
    std::fclose(opened);

    EXPECT_EQ(openRegularFile(dir.filePath("none"), &failure), nullptr);
    EXPECT_EQ(failure.error, ENOENT);
    EXPECT_FALSE(failure.notRegular);
    EXPECT_EQ(failure.ioCode(), 2);
    // A dangling link is a missing file, as it always was.
    ASSERT_TRUE(QFile::link(dir.filePath("gone"), dir.filePath("zvonki.dat")));
    EXPECT_FALSE(BellTimesFile::read(dir.filePath("zvonki.dat")).has_value());
}
