// Files made to cost: gigabytes of zeros, alone or after a valid start, are
// refused or measured by what they hold, at once; the long files users really
// have still open with their whole length. Large files are sparse: they cost
// no disk.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "library_harness.h"
#include "support/audio_fixtures.h"

namespace tavo::testing {
namespace {

namespace fs = std::filesystem;
using namespace tavo::audio;

constexpr uintmax_t kFourGigabytes = uintmax_t(4) << 30;

// A private folder for the sparse files, removed with everything in it.
class SparseFolder {
  public:
    SparseFolder() : path_(fs::path(FixtureDir()) / ("sparse-" + std::to_string(::getpid()))) {
        fs::create_directories(path_);
    }
    ~SparseFolder() { fs::remove_all(path_); }
    // `head` (a file's bytes, or none) followed by zeros up to `size` bytes.
    std::string Make(const std::string& name, const std::string& headFile, uintmax_t size) const {
        const fs::path file = path_ / name;
        if (headFile.empty())
            std::ofstream{file};
        else
            fs::copy_file(headFile, file, fs::copy_options::overwrite_existing);
        fs::resize_file(file, size);
        return file.string();
    }
    fs::path Path(const std::string& name) const { return path_ / name; }

  private:
    fs::path path_;
};

double LengthSeconds(LibraryHarness& h, HSTREAM s) {
    return h.lib().ChannelBytes2Seconds(s, h.lib().ChannelGetLength(s, POS_BYTE));
}

class ZerosTest : public ::testing::TestWithParam<const char*> {};

TEST_P(ZerosTest, FourGigabytesOfZerosAreRefused) {
    LibraryHarness h;
    ASSERT_TRUE(h.Init());
    SparseFolder folder;
    const std::string path = folder.Make(std::string("zeros") + GetParam(), "", kFourGigabytes);
    EXPECT_EQ(h.lib().StreamCreateFile(false, path, 0, 0, 0), 0u);
}

INSTANTIATE_TEST_SUITE_P(Formats, ZerosTest,
                         ::testing::Values(".mp3", ".wav", ".ogg", ".wma", ".m4a", ".aac"));

class ZerosAfterAudioTest : public ::testing::TestWithParam<const char*> {};

// The parser finds no frame in the zeros: the length is the audio before
// them, not an estimate over the whole file.
TEST_P(ZerosAfterAudioTest, LengthIsTheAudioBeforeTheZeros) {
    const std::string ext = GetParam();
    const std::string tone = MakeTone("hostile-tone" + ext, 1.0);
    ASSERT_FALSE(tone.empty());
    LibraryHarness h;
    ASSERT_TRUE(h.Init());
    const HSTREAM plain = h.lib().StreamCreateFile(false, tone, 0, 0, 0);
    ASSERT_NE(plain, 0u);
    SparseFolder folder;
    const std::string path = folder.Make("padded" + ext, tone, kFourGigabytes);
    const HSTREAM padded = h.lib().StreamCreateFile(false, path, 0, 0, 0);
    ASSERT_NE(padded, 0u);
    EXPECT_NEAR(LengthSeconds(h, padded), LengthSeconds(h, plain), 0.1);
    // What it holds plays.
    ASSERT_TRUE(h.lib().ChannelPlay(padded, false));
    EXPECT_GT(Rms(h.Consume(22050), 0), 0.1);
}

INSTANTIATE_TEST_SUITE_P(Formats, ZerosAfterAudioTest,
                         ::testing::Values(".mp3", ".mp2", ".ogg", ".wma", ".m4a", ".aac"));

// A WAV file's chunk search walks the zeros after its data eight bytes at a
// time; the search is cut off and the file refused.
TEST(ZerosAfterWavDataTest, IsRefusedInBoundedTime) {
    const std::string tone = MakeTone("hostile-tone.wav", 1.0);
    ASSERT_FALSE(tone.empty());
    LibraryHarness h;
    ASSERT_TRUE(h.Init());
    SparseFolder folder;
    const std::string path = folder.Make("padded.wav", tone, kFourGigabytes);
    EXPECT_EQ(h.lib().StreamCreateFile(false, path, 0, 0, 0), 0u);
}

TEST(LongFileTest, TwoGigabyteWavHasItsWholeLength) {
    SparseFolder folder;
    const uintmax_t size = uintmax_t(2) << 30;
    const uint32_t dataBytes = uint32_t(size - 44);
    {
        std::ofstream out(folder.Path("long.wav"), std::ios::binary);
        auto le = [&out](uint32_t v, int bytes) {
            for (int i = 0; i < bytes; ++i)
                out.put(char((v >> (8 * i)) & 0xFF));
        };
        out << "RIFF";
        le(uint32_t(size - 8), 4);
        out << "WAVEfmt ";
        le(16, 4);
        le(1, 2);  // PCM
        le(2, 2);
        le(44100, 4);
        le(44100 * 4, 4);
        le(4, 2);
        le(16, 2);
        out << "data";
        le(dataBytes, 4);
    }
    fs::resize_file(folder.Path("long.wav"), size);
    LibraryHarness h;
    ASSERT_TRUE(h.Init());
    const HSTREAM s = h.lib().StreamCreateFile(false, folder.Path("long.wav").string(), 0, 0, 0);
    ASSERT_NE(s, 0u);
    EXPECT_EQ(h.lib().ChannelGetLength(s, POS_BYTE), QWORD(dataBytes / 4 * 4));
}

// Three hours of constant-rate MPEG audio without a header that gives the
// length: it is counted frame by frame to the end. At 8 kbit/s the file
// is 10.8 MB, and its length is its size over its rate.
TEST(LongFileTest, ThreeHourMp3WithoutLengthHeaderHasItsWholeLength) {
    const std::string minute = MakeTone("minute-8k.mp3", 60.0, 440, 0.5,
                                        "-ac 1 -ar 8000 -b:a 8k -write_xing 0 -id3v2_version 0");
    ASSERT_FALSE(minute.empty());
    SparseFolder folder;
    const fs::path path = folder.Path("three-hours.mp3");
    {
        std::ifstream in(minute, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        std::ofstream out(path, std::ios::binary);
        for (int i = 0; i < 180; ++i)
            out << bytes;
    }
    const double seconds = double(fs::file_size(path)) * 8 / 8000;
    ASSERT_GT(seconds, 3 * 3600.0);
    LibraryHarness h;
    ASSERT_TRUE(h.Init());
    const HSTREAM s = h.lib().StreamCreateFile(false, path.string(), 0, 0, 0);
    ASSERT_NE(s, 0u);
    EXPECT_NEAR(LengthSeconds(h, s), seconds, 0.5);
}

}  // namespace
}  // namespace tavo::testing
