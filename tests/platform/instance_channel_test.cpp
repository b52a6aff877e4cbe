/*
 * Runs several starts of the player against one temporary folder and checks which of them becomes
 * the player and which hands its text over. The first claims the folder, listens and sets a
 * handler; a later Claim blocks until it is acknowledged or can take over the role. Since the
 * server answers from the event loop of the test's thread, later starts run on threads of their
 * own while this one keeps processing events. Misbehaving peers are played with raw sockets. The
 * remaining tests cover the text that is handed over and the choice of a private folder for the
 * socket.
 */
#include "platform/instance_channel.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QtEndian>
#include <future>
#include <optional>
#include <thread>

#include "platform/hand_off_client.h"
#include "platform/hand_off_frame.h"
#include "platform/runtime_folder.h"
#include "support/qt_test_app.h"

namespace tavo::platform {
namespace {

class InstanceChannelTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { tavo::testing::EnsureCoreApp(); }
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        chmod(QFile::encodeName(dir_.path()).constData(), 0700);
    }

    // Runs `work` on another thread while this thread serves events, as the
    // running player would; returns its result.
    template <typename F>
    auto WhileServing(F work) {
        // The explicit async policy is needed: under the default one the work may be deferred,
        // wait_for would then report deferred instead of ready, and the loop below would never
        // end.
        auto future = std::async(std::launch::async, work);
        while (future.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        return future.get();
    }

    // A second start, on its own thread.
    InstanceChannel::Role SecondStart(const QByteArray& text, int ackTimeoutMs = 5000) {
        // The channel is a temporary that is gone once Claim returns, as with a process that exits
        // after its hand-off. Capturing by reference is sound because WhileServing does not return
        // before the work is done.
        return WhileServing([&] { return InstanceChannel(dir_.path()).Claim(text, ackTimeoutMs); });
    }

    QTemporaryDir dir_;
};

TEST_F(InstanceChannelTest, FirstStartListensAndSecondHandsOffAfterTheHandlerRan) {
    InstanceChannel first(dir_.path());
    ASSERT_EQ(first.Claim(" /music/a b.mp3"), InstanceChannel::Role::Primary);
    ASSERT_TRUE(first.Listen());
    QList<QByteArray> received;
    first.Server()->SetHandler([&](const QByteArray& text) { received.push_back(text); });

    for (const QByteArray& text : {QByteArray(" /music/a b.mp3"), QByteArray(), QByteArray(" x")}) {
        // The handler has run by the time the sender's call returns: the
        // acknowledgement follows it.
        const auto role = SecondStart(text);
        EXPECT_EQ(role, InstanceChannel::Role::HandedOff);
        ASSERT_FALSE(received.isEmpty());
        EXPECT_EQ(received.back(), text);
    }
    // The text the first start passed to its own Claim is not among them. The three hand-offs, the
    // empty one included, make three calls.
    EXPECT_EQ(received.size(), 3);
}

TEST_F(InstanceChannelTest, SocketIsPrivateToTheUser) {
    InstanceChannel first(dir_.path());
    ASSERT_EQ(first.Claim(""), InstanceChannel::Role::Primary);
    ASSERT_TRUE(first.Listen());
    struct stat st {};
    ASSERT_EQ(stat(QFile::encodeName(first.SocketPath()).constData(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    EXPECT_EQ(st.st_mode & 077, 0u);
}

TEST_F(InstanceChannelTest, StaleSocketOfAGonePlayerIsReplaced) {
    // A socket file that no process listens on, as a crash leaves it.
    const QByteArray path = QFile::encodeName(dir_.path() + "/TTavoForm");
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path.constData(), sizeof addr.sun_path - 1);
    // Binding creates the socket file and closing the descriptor does not remove it. As listen was
    // never called, a connection to it is refused.
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    close(fd);
    ASSERT_TRUE(QFile::exists(QFile::decodeName(path)));

    InstanceChannel first(dir_.path());
    ASSERT_EQ(first.Claim(" a"), InstanceChannel::Role::Primary);
    ASSERT_TRUE(first.Listen());
    QByteArray received = "none";
    first.Server()->SetHandler([&](const QByteArray& text) { received = text; });
    EXPECT_EQ(SecondStart(" b"), InstanceChannel::Role::HandedOff);
    EXPECT_EQ(received, " b");
}

TEST_F(InstanceChannelTest, HandOffWaitsUntilThePlayerIsReady) {
    InstanceChannel first(dir_.path());
    ASSERT_EQ(first.Claim(""), InstanceChannel::Role::Primary);
    ASSERT_TRUE(first.Listen());
    QByteArray received = "none";
    // Claim blocks its thread until an answer comes, so it runs apart and this thread decides when
    // the handler appears. The 300 ms spent below stay well inside the 5000 ms allowed for the
    // acknowledgement.
    auto future = std::async(std::launch::async,
                             [&] { return InstanceChannel(dir_.path()).Claim(" late", 5000); });
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 300) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    // Still pending, although the server listens and events are served: without a handler nothing
    // is acknowledged.
    EXPECT_EQ(future.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);
    first.Server()->SetHandler([&](const QByteArray& text) { received = text; });
    while (future.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    EXPECT_EQ(future.get(), InstanceChannel::Role::HandedOff);
    EXPECT_EQ(received, " late");
}

TEST_F(InstanceChannelTest, ReleasedPlayerTurnsTextsAwaySoTheStartBecomesThePlayer) {
    InstanceChannel closing(dir_.path());
    ASSERT_EQ(closing.Claim(""), InstanceChannel::Role::Primary);
    ASSERT_TRUE(closing.Listen());
    QList<QByteArray> received;
    // A hand-off that waits for the closing player when its close begins.
    std::optional<InstanceChannel> waiting(std::in_place, dir_.path());
    // Unlike the temporary in SecondStart, this channel must outlive its Claim, because it becomes
    // the player and goes on to listen.
    auto future = std::async(std::launch::async, [&] { return waiting->Claim(" early", 5000); });
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 300) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    closing.Release();
    // A handler set after Release must not bring the channel back to life: it receives nothing,
    // and the waiting sender becomes the player.
    closing.Server()->SetHandler([&](const QByteArray& text) { received.push_back(text); });
    while (future.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    EXPECT_EQ(future.get(), InstanceChannel::Role::Primary);
    ASSERT_TRUE(waiting->Listen());
    // A start from now on reaches the new player, never the closing one.
    QByteArray handed;
    waiting->Server()->SetHandler([&](const QByteArray& text) { handed = text; });
    EXPECT_EQ(SecondStart(" later"), InstanceChannel::Role::HandedOff);
    EXPECT_EQ(handed, " later");
    EXPECT_TRUE(received.isEmpty());
}

TEST_F(InstanceChannelTest, StartsWaitingForAPlayerBeingBuiltAreAllAnsweredOnceItListens) {
    InstanceChannel first(dir_.path());
    ASSERT_EQ(first.Claim(""), InstanceChannel::Role::Primary);
    constexpr int kStarts = 16;
    std::vector<std::future<InstanceChannel::Role>> starts;
    for (int i = 0; i < kStarts; ++i) {
        starts.push_back(std::async(std::launch::async, [this] {
            return InstanceChannel(dir_.path()).Claim(" queued", 5000);
        }));
    }
    // The player takes a while to be built; the starts wait on the lock.
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 1500) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    ASSERT_TRUE(first.Listen());
    int received = 0;
    first.Server()->SetHandler([&](const QByteArray&) { ++received; });
    // The clock starts again once the player listens and has its handler, so the limit below
    // measures how fast the sixteen waiting starts get through, not the 1500 ms before.
    timer.restart();
    for (auto& start : starts) {
        while (start.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        EXPECT_EQ(start.get(), InstanceChannel::Role::HandedOff);
    }
    EXPECT_EQ(received, kStarts);
    // A waiter follows the release of the lock at once, not after a back-off
    // that has grown while it waited (it would have reached 800 ms by now).
    EXPECT_LT(timer.elapsed(), 700);
}

struct BadPeer {
    const char* name;
    QByteArray bytes;  // what the peer sends before it goes quiet or away
    // True keeps the connection open until the good message has been answered; false closes it
    // once the bytes are sent.
    bool staysConnected;
};

class BadPeerTest : public InstanceChannelTest, public ::testing::WithParamInterface<BadPeer> {};

// The length prefix of a message: four bytes, high byte first, so 10 becomes 00 00 00 0A.
QByteArray Header(uint32_t length) {
    QByteArray header(4, '\0');
    qToBigEndian(length, header.data());
    return header;
}

TEST_P(BadPeerTest, IsDroppedAndAFollowingGoodMessageGetsThrough) {
    InstanceChannel first(dir_.path());
    ASSERT_EQ(first.Claim(""), InstanceChannel::Role::Primary);
    ASSERT_TRUE(first.Listen());
    first.Server()->SetReadTimeout(300);
    QList<QByteArray> received;
    first.Server()->SetHandler([&](const QByteArray& text) { received.push_back(text); });

    // Holds back a peer that stays connected, so its connection is still open while the good
    // message is sent and answered.
    std::promise<void> release;
    auto bad = std::async(std::launch::async, [&, path = first.SocketPath()] {
        QLocalSocket socket;
        socket.connectToServer(path);
        if (!socket.waitForConnected(2000)) {
            return QByteArray("no connection");
        }
        socket.write(GetParam().bytes);
        socket.waitForBytesWritten(2000);
        if (!GetParam().staysConnected) {
            socket.disconnectFromServer();
            return QByteArray();
        }
        release.get_future().wait();
        socket.waitForReadyRead(1000);
        return socket.readAll();  // never an acknowledgement
    });

    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(SecondStart(" good"), InstanceChannel::Role::HandedOff);
    // The good message is not held up by the bad peer's read timeout.
    EXPECT_LT(timer.elapsed(), 3000);
    EXPECT_EQ(received, QList<QByteArray>{" good"});
    // Must come before the wait for the peer: one that stays connected does not return until it is
    // released, so the other order would never end.
    release.set_value();
    const QByteArray answer = WhileServing([&] { return bad.get(); });
    EXPECT_FALSE(answer.contains(kHandOffAck));
    EXPECT_EQ(received, QList<QByteArray>{" good"});
}

// HugeLength announces 4294967295 bytes, which would read as -1 in a signed 32-bit integer. The
// rows with Header(10) send 3 of the 10 bytes, so the message stays incomplete whether the peer
// leaves or lingers. HalfHeaderThenGone passes its size explicitly, since a length taken from the
// literal would stop at the first zero byte and leave nothing to send.
INSTANTIATE_TEST_SUITE_P(
    Table, BadPeerTest,
    ::testing::Values(BadPeer{"Oversized", Header(kMaxHandOffBytes + 1) + "abc", true},
                      BadPeer{"HugeLength", Header(0xFFFFFFFFu), true},
                      BadPeer{"TruncatedThenGone", Header(10) + "abc", false},
                      BadPeer{"HalfHeaderThenGone", QByteArray("\0\0", 2), false},
                      BadPeer{"SlowNeverCompletes", Header(10) + "abc", true},
                      BadPeer{"SilentPeer", QByteArray(), true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InstanceChannelTest, MessageAtTheSizeLimitGetsThrough) {
    InstanceChannel first(dir_.path());
    ASSERT_EQ(first.Claim(""), InstanceChannel::Role::Primary);
    ASSERT_TRUE(first.Listen());
    QByteArray received;
    first.Server()->SetHandler([&](const QByteArray& text) { received = text; });
    // Exactly kMaxHandOffBytes still passes; the Oversized row above announces one byte more and
    // is dropped.
    const QByteArray big(kMaxHandOffBytes, 'x');
    EXPECT_EQ(SecondStart(big), InstanceChannel::Role::HandedOff);
    EXPECT_EQ(received.size(), big.size());
}

// Nothing is quoted, so one argument with a space and two arguments can give the same text, as the
// second and third lines show. An empty argument still adds its space, hence the two before x.
TEST(HandOffText, JoinsArgumentsEachAfterOneSpace) {
    EXPECT_EQ(BuildHandOffText({}), QByteArray());
    EXPECT_EQ(BuildHandOffText({"/m/a b.mp3"}), " /m/a b.mp3");
    EXPECT_EQ(BuildHandOffText({"/m/a", "b.mp3"}), " /m/a b.mp3");
    EXPECT_EQ(BuildHandOffText({"", "x"}), "  x");
}

// The text after the first space is treated as one path, so " a b.mp3" gets the folder once, not
// once per word. A slash at the end of the folder is not doubled, ".." is kept unresolved, and an
// empty folder leaves the text as it was.
TEST(HandOffText, RelativePathIsAnchoredAtTheSendersFolder) {
    const struct {
        QByteArray text, folder, expected;
    } cases[] = {
        {"", "/home/u", ""},
        {" ", "/home/u", " "},
        {" /m/a.mp3", "/home/u", " /m/a.mp3"},
        {" a.mp3", "/home/u", " /home/u/a.mp3"},
        {" a b.mp3", "/home/u/", " /home/u/a b.mp3"},
        {" ../m/a.mp3", "/home/u", " /home/u/../m/a.mp3"},
        {" a.mp3", "", " a.mp3"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AnchorHandOffText(c.text, c.folder), c.expected) << c.text.constData();
    }
}

TEST(RuntimeFolder, RefusesFoldersOthersCanWrite) {
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.path());
    chmod(path.constData(), 0700);
    EXPECT_TRUE(IsPrivateFolder(dir.path()));
    chmod(path.constData(), 0777);
    EXPECT_FALSE(IsPrivateFolder(dir.path()));
    chmod(path.constData(), 0720);
    EXPECT_FALSE(IsPrivateFolder(dir.path()));
    // Private again, so the refusal of the link below is due to its being a link and not to the
    // mode of its target.
    chmod(path.constData(), 0700);
    const QString link = dir.filePath("link");
    ASSERT_TRUE(QFile::link(dir.path(), link));
    EXPECT_FALSE(IsPrivateFolder(link));
    EXPECT_FALSE(IsPrivateFolder(dir.filePath("missing")));
}

TEST(RuntimeFolder, UsesAPrivateXdgRuntimeDirOrAPrivateFallback) {
    QTemporaryDir dir;
    chmod(QFile::encodeName(dir.path()).constData(), 0700);
    // The environment belongs to the whole process, so the value is saved here and written back at
    // the end for tests that run later.
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir.path()));
    EXPECT_EQ(UserRuntimeFolder(), dir.path());
    chmod(QFile::encodeName(dir.path()).constData(), 0777);
    // The folder in the variable is now open to others, so it is passed over for one named after
    // the user id.
    const auto fallback = UserRuntimeFolder();
    ASSERT_TRUE(fallback.has_value());
    EXPECT_EQ(*fallback, QString("/tmp/tavo-%1").arg(getuid()));
    EXPECT_TRUE(IsPrivateFolder(*fallback));
    qunsetenv("XDG_RUNTIME_DIR");
    // An unset variable leads to the same fallback as one that names an unsuitable folder.
    EXPECT_EQ(UserRuntimeFolder(), fallback);
    qputenv("XDG_RUNTIME_DIR", saved);
    chmod(QFile::encodeName(dir.path()).constData(), 0700);
}

}  // namespace
}  // namespace tavo::platform
