// A file with a real start and gigabytes of zeros after it, played through
// the real library: it ends as a stream that ended (its end callback runs,
// the player goes on), every call from the user's side returns while it
// plays, and memory stays bounded. Large files are sparse: they cost no disk.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "library_harness.h"
#include "support/audio_fixtures.h"

#if defined(__SANITIZE_ADDRESS__)
#define TAVO_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAVO_ADDRESS_SANITIZER 1
#endif
#endif

namespace {
// AddressSanitizer holds freed memory back (256 MB by default) to catch
// late uses of it; that much more may stay resident.
#ifdef TAVO_ADDRESS_SANITIZER
constexpr long kFreedMemoryHeldKb = 256 * 1024;
#else
constexpr long kFreedMemoryHeldKb = 0;
#endif
}  // namespace

namespace tavo::testing {
namespace {

namespace fs = std::filesystem;
using namespace tavo::audio;

constexpr uintmax_t kFourGigabytes = uintmax_t(4) << 30;

// The process's peak resident memory in kilobytes (VmHWM).
long PeakResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        long value = 0;
        if (key == "VmHWM:" && status >> value)
            return value;
        status.ignore(1 << 16, '\n');
    }
    return -1;
}

struct EndSeen {
    std::atomic<int> calls{0};
    static void Proc(HSYNC, DWORD, DWORD, void* user) { static_cast<EndSeen*>(user)->calls++; }
};

class SparseTailTest : public ::testing::TestWithParam<const char*> {};

TEST_P(SparseTailTest, PlaysToAnEndWhileEveryCallReturns) {
    const std::string ext = GetParam();
    const std::string tone = MakeTone("sparse-head" + ext, 1.5);
    ASSERT_FALSE(tone.empty());
    const fs::path file =
        fs::path(FixtureDir()) / ("sparse-tail-" + std::to_string(::getpid()) + ext);
    fs::copy_file(tone, file, fs::copy_options::overwrite_existing);
    fs::resize_file(file, kFourGigabytes);
    struct Remove {
        fs::path p;
        ~Remove() { fs::remove(p); }
    } remove{file};

    LibraryHarness h;
    ASSERT_TRUE(h.Init());
    const long before = PeakResidentKb();
    const HSTREAM s = h.lib().StreamCreateFile(false, file.string(), 0, 0, 0);
    ASSERT_NE(s, 0u);
    EndSeen end;
    ASSERT_NE(h.lib().ChannelSetSync(s, SYNC_END, 0, &EndSeen::Proc, &end), 0u);
    ASSERT_TRUE(h.lib().ChannelPlay(s, false));

    // The device side: reads as a device would until the end has been heard.
    std::atomic<bool> done{false};
    std::thread device([&] {
        while (!done && end.calls == 0)
            h.ConsumeAsDevice(2048);
    });
    // The user's side: the calls a player's windows make at every tick, and
    // a seek back into the audio and forward again.
    std::vector<float> data(1024);
    int rounds = 0;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (end.calls == 0 && std::chrono::steady_clock::now() < giveUp) {
        EXPECT_GE(h.lib().ChannelGetPosition(s, POS_BYTE), 0);
        EXPECT_NE(h.lib().ChannelGetLevel(s), DWORD_ERROR);
        EXPECT_NE(h.lib().ChannelGetData(s, data.data(), DATA_FFT1024), DWORD_ERROR);
        h.lib().ChannelIsActive(s);
        if (++rounds == 20) {
            const QWORD length = h.lib().ChannelGetLength(s, POS_BYTE);
            EXPECT_TRUE(h.lib().ChannelSetPosition(s, length / 2 / 4 * 4, POS_BYTE));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    done = true;
    device.join();

    EXPECT_EQ(end.calls.load(), 1) << "the stream never ended";
    EXPECT_EQ(h.lib().ChannelIsActive(s), ACTIVE_STOPPED);
    EXPECT_EQ(h.lib().ChannelGetPosition(s, POS_BYTE), h.lib().ChannelGetLength(s, POS_BYTE));
    // What the zeros hold is nothing: the length is about the start's.
    EXPECT_LT(h.lib().ChannelBytes2Seconds(s, h.lib().ChannelGetLength(s, POS_BYTE)), 2.0);
    EXPECT_TRUE(h.lib().StreamFree(s));
    // Reading the zeros grows no buffer with them.
    EXPECT_LT(PeakResidentKb() - before, 256 * 1024 + kFreedMemoryHeldKb);
}

INSTANTIATE_TEST_SUITE_P(Formats, SparseTailTest, ::testing::Values(".mp3", ".aac", ".ogg"),
                         [](const auto& info) { return std::string(info.param + 1); });

}  // namespace
}  // namespace tavo::testing
