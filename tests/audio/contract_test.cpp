// The contract that player code relies on, kept by the real library and by
// the recording fake the player's logic tests use: the same suite runs on
// both, so that the two cannot drift apart.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "library_harness.h"
#include "support/audio_fixtures.h"
#include "support/recording_audio_library.h"

namespace tavo::testing {
namespace {

using namespace tavo::audio;

// Shared by the tests of both libraries and never reset, so a test has to compare it with a count
// taken beforehand. Atomic, because PlayToEnd polls it while a callback may be running on another
// thread.
std::atomic<int> endCalls{0};
void CountEnd(HSYNC, DWORD, DWORD, void*) {
    ++endCalls;
}

// The real library on a hand-stepped output.
class RealLibrary {
  public:
    AudioLibrary& lib() { return harness_.lib(); }
    bool Init() { return harness_.Init(); }
    // Plays the stream until its end is heard and its end callback has run.
    void PlayToEnd(HSTREAM s, int callsBefore) {
        // Waits for both signs of the end, since the callback and the stopped state need not
        // appear together. The cap of 400 steps, about 37 s of sound for a 0.3 s file, turns a
        // stream that never ends into a failed check instead of a hang.
        for (int i = 0; i < 400 && (endCalls == callsBefore || lib().ChannelIsActive(s)); ++i) {
            harness_.Consume(4096);
            // Gives the library's own threads time to work between the steps.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    // Lets the library run on a while.
    void RunOn() {
        harness_.Consume(8192);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }

  private:
    LibraryHarness harness_;
};

// The recording fake, told to play its stream to the end.
class FakeLibrary {
  public:
    AudioLibrary& lib() { return fake_; }
    bool Init() { return fake_.Init(1, 44100, 0, nullptr); }
    // The count is not used: finish has to have run the end callback by the time it returns,
    // because the test checks the number of calls right afterwards.
    void PlayToEnd(HSTREAM s, int) { fake_.finish(s); }
    void RunOn() {}

  private:
    RecordingAudioLibrary fake_;
};

// Fixture for one library type, with a new library for each test, so handles and volumes do not
// carry over. The tests reach its members through this-> because the base class depends on the
// type parameter and plain names would not be found in it.
template <class Library>
class ContractTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A failed ASSERT in SetUp keeps the test body from running, so the tests can rely on a
        // working library and an existing file.
        ASSERT_TRUE(library.Init());
        file = MakeTone("contract.wav", 0.3);
        ASSERT_FALSE(file.empty());
    }
    AudioLibrary& lib() { return library.lib(); }
    HSTREAM Open() { return lib().StreamCreateFile(false, file, 0, 0, 0); }

    Library library;
    std::string file;
};

using Libraries = ::testing::Types<RealLibrary, FakeLibrary>;
// GoogleTest asks this class for the suffix of each suite's name, which would otherwise be a bare
// index. Anything other than RealLibrary is called "Fake", so a third library needs a case of its
// own here.
class LibraryNames {
  public:
    template <class T>
    static std::string GetName(int) {
        return std::is_same_v<T, RealLibrary> ? "Real" : "Fake";
    }
};
TYPED_TEST_SUITE(ContractTest, Libraries, LibraryNames);

TYPED_TEST(ContractTest, HandlesAreNonZeroAndDistinctAndDieWhenFreed) {
    const HSTREAM a = this->Open();
    const HSTREAM b = this->Open();
    EXPECT_NE(a, 0u);
    EXPECT_NE(b, 0u);
    EXPECT_NE(a, b);
    EXPECT_EQ(this->lib().StreamCreateFile(true, this->file, 0, 0, 0), 0u);  // not from memory
    EXPECT_TRUE(this->lib().StreamFree(a));
    // A second free must be refused, and the other stream must not notice either call.
    EXPECT_FALSE(this->lib().StreamFree(a));
    EXPECT_EQ(this->lib().ChannelGetPosition(b, POS_BYTE), 0);
}

TYPED_TEST(ContractTest, DeadAndUnknownHandlesGiveTheErrorValues) {
    const HSTREAM freed = this->Open();
    ASSERT_TRUE(this->lib().StreamFree(freed));
    AudioLibrary& lib = this->lib();
    // A marker: a refused read must leave the caller's variable alone, which is checked after the
    // loop.
    float value = 7;
    CHANNELINFO info;
    char buffer[2048];
    BFX_PEAKEQ band;
    // Three ways to be invalid: zero, a handle that was valid once, and a number assumed never to
    // have been handed out.
    for (DWORD handle : {DWORD(0), freed, DWORD(0x7777)}) {
        SCOPED_TRACE(handle);
        EXPECT_FALSE(lib.ChannelPlay(handle, false));
        EXPECT_FALSE(lib.ChannelStop(handle));
        EXPECT_FALSE(lib.StreamFree(handle));
        // There is no error value here; a dead handle simply counts as stopped.
        EXPECT_EQ(lib.ChannelIsActive(handle), ACTIVE_STOPPED);
        EXPECT_EQ(lib.ChannelGetPosition(handle, POS_BYTE), POSITION_ERROR);
        EXPECT_EQ(lib.ChannelGetLength(handle, POS_BYTE), POSITION_ERROR);
        EXPECT_FALSE(lib.ChannelSetPosition(handle, 0, POS_BYTE));
        // Seconds report failure as a negative number, byte positions as POSITION_ERROR, and
        // levels and data as DWORD_ERROR.
        EXPECT_LT(lib.ChannelBytes2Seconds(handle, 100), 0);
        EXPECT_EQ(lib.ChannelSeconds2Bytes(handle, 1.0), POSITION_ERROR);
        EXPECT_EQ(lib.StreamGetFilePosition(handle, FILEPOS_END), POSITION_ERROR);
        EXPECT_FALSE(lib.ChannelGetAttribute(handle, ATTRIB_VOL, &value));
        EXPECT_FALSE(lib.ChannelSetAttribute(handle, ATTRIB_VOL, 0.5f));
        EXPECT_FALSE(lib.ChannelGetInfo(handle, &info));
        EXPECT_EQ(lib.ChannelSetSync(handle, SYNC_END, 0, &CountEnd, nullptr), 0u);
        EXPECT_EQ(lib.ChannelGetLevel(handle), DWORD_ERROR);
        EXPECT_EQ(lib.ChannelGetData(handle, buffer, 2048), DWORD_ERROR);
        EXPECT_EQ(lib.ChannelSetFX(handle, FX_BFX_PEAKEQ, 0), 0u);
        EXPECT_FALSE(lib.ChannelRemoveFX(handle, 1));
        EXPECT_FALSE(lib.FXSetParameters(handle, &band));
        EXPECT_FALSE(lib.FXGetParameters(handle, &band));
    }
    EXPECT_EQ(value, 7);
}

TYPED_TEST(ContractTest, VolumesStayWithinZeroAndOne) {
    AudioLibrary& lib = this->lib();
    const HSTREAM s = this->Open();
    struct Case {
        float set;
        bool accepted;
        float reads;  // the stream's volume afterwards
    };
    // The cases build on each other in this order. The refused -1 must leave the 0.25 of the case
    // before it, and 1.5 is accepted but reads back as 1.
    for (const Case c : {Case{0.25f, true, 0.25f}, Case{-1.0f, false, 0.25f},
                         Case{0.0f, true, 0.0f}, Case{1.5f, true, 1.0f}}) {
        SCOPED_TRACE(c.set);
        EXPECT_EQ(lib.ChannelSetAttribute(s, ATTRIB_VOL, c.set), c.accepted);
        // A value no volume can have, so the read must really have written the result.
        float volume = -5;
        ASSERT_TRUE(lib.ChannelGetAttribute(s, ATTRIB_VOL, &volume));
        EXPECT_FLOAT_EQ(volume, c.reads);
    }
    EXPECT_TRUE(lib.SetVolume(0.5f));
    EXPECT_FALSE(lib.SetVolume(-0.1f));
    // The master volume differs from a stream's: above 1 it is refused, not cut down to 1.
    EXPECT_FALSE(lib.SetVolume(1.1f));
    EXPECT_FLOAT_EQ(lib.GetVolume(), 0.5f);
}

TYPED_TEST(ContractTest, PositionsStayWithinTheStream) {
    AudioLibrary& lib = this->lib();
    const HSTREAM s = this->Open();
    const QWORD length = lib.ChannelGetLength(s, POS_BYTE);
    ASSERT_GT(length, 0);
    EXPECT_EQ(lib.ChannelGetPosition(s, POS_BYTE), 0);
    // Dividing and multiplying by 4 rounds down to a whole frame of 16-bit stereo. A length of
    // 52916, for example, has the half 26458, which becomes 26456.
    EXPECT_TRUE(lib.ChannelSetPosition(s, length / 2 / 4 * 4, POS_BYTE));
    EXPECT_EQ(lib.ChannelGetPosition(s, POS_BYTE), length / 2 / 4 * 4);
    EXPECT_FALSE(lib.ChannelSetPosition(s, length + 4, POS_BYTE));
    EXPECT_FALSE(lib.ChannelSetPosition(s, -4, POS_BYTE));
    // Both refused seeks must have left the position where the accepted one put it.
    EXPECT_EQ(lib.ChannelGetPosition(s, POS_BYTE), length / 2 / 4 * 4);
    EXPECT_EQ(lib.ChannelGetPosition(s, 77), POSITION_ERROR);  // no such mode
    EXPECT_GT(lib.ChannelBytes2Seconds(s, length), 0.0);
}

TYPED_TEST(ContractTest, ActiveOnlyBetweenPlayAndStopOrTheEnd) {
    AudioLibrary& lib = this->lib();
    const HSTREAM s = this->Open();
    ASSERT_NE(lib.ChannelSetSync(s, SYNC_END, 0, &CountEnd, nullptr), 0u);
    EXPECT_EQ(lib.ChannelIsActive(s), ACTIVE_STOPPED);
    ASSERT_TRUE(lib.ChannelPlay(s, false));
    EXPECT_EQ(lib.ChannelIsActive(s), ACTIVE_PLAYING);
    ASSERT_TRUE(lib.ChannelStop(s));
    EXPECT_EQ(lib.ChannelIsActive(s), ACTIVE_STOPPED);
    ASSERT_TRUE(lib.ChannelPlay(s, false));
    EXPECT_EQ(lib.ChannelIsActive(s), ACTIVE_PLAYING);

    // One end callback at the end; then it rests there, also when played.
    const int before = endCalls;
    this->library.PlayToEnd(s, before);
    EXPECT_EQ(endCalls, before + 1);
    EXPECT_EQ(lib.ChannelIsActive(s), ACTIVE_STOPPED);
    EXPECT_EQ(lib.ChannelGetPosition(s, POS_BYTE), lib.ChannelGetLength(s, POS_BYTE));
    // Playing at the end without a restart succeeds, yet nothing may sound and no second end may
    // be reported.
    EXPECT_TRUE(lib.ChannelPlay(s, false));
    // Gives a mistaken restart or second callback time to show; without it the real library could
    // pass the next checks simply by not having got that far.
    this->library.RunOn();
    EXPECT_EQ(lib.ChannelIsActive(s), ACTIVE_STOPPED);
    EXPECT_EQ(endCalls, before + 1);
    // From the start again: it plays.
    EXPECT_TRUE(lib.ChannelPlay(s, true));
    EXPECT_EQ(lib.ChannelIsActive(s), ACTIVE_PLAYING);
}

TYPED_TEST(ContractTest, EqualizerBandsReadBackAndDieWithTheirStream) {
    AudioLibrary& lib = this->lib();
    const HSTREAM s = this->Open();
    const HSTREAM other = this->Open();
    const HFX fx = lib.ChannelSetFX(s, FX_BFX_PEAKEQ, 0);
    ASSERT_NE(fx, 0u);
    BFX_PEAKEQ set;
    set.lBand = 3;
    set.fBandwidth = 2.5f;
    set.fCenter = 600;
    set.fGain = -7;
    ASSERT_TRUE(lib.FXSetParameters(fx, &set));
    BFX_PEAKEQ back;
    // The band to read is chosen by the caller, so it has to be filled in before the call.
    back.lBand = 3;
    ASSERT_TRUE(lib.FXGetParameters(fx, &back));
    EXPECT_EQ(back.fCenter, 600.0f);
    EXPECT_EQ(back.fGain, -7.0f);
    EXPECT_EQ(back.fBandwidth, 2.5f);
    BFX_PEAKEQ unset;
    // A band that was never set is no error: it reads as a gain of 0, which changes nothing.
    unset.lBand = 8;
    ASSERT_TRUE(lib.FXGetParameters(fx, &unset));
    EXPECT_EQ(unset.lBand, 8);
    EXPECT_EQ(unset.fGain, 0.0f);
    // Band 10 lies outside the range, while 8 above is still inside it.
    set.lBand = 10;
    EXPECT_FALSE(lib.FXSetParameters(fx, &set));
    EXPECT_FALSE(lib.ChannelRemoveFX(other, fx));  // not that stream's
    ASSERT_TRUE(lib.StreamFree(s));
    // No ChannelRemoveFX came first: freeing the stream must be enough to end its effects.
    EXPECT_FALSE(lib.FXGetParameters(fx, &back));
}

// A removed effect's handle is dead at once, also while its stream is heard
// (where its sound still gives way to the dry signal for a moment).
TYPED_TEST(ContractTest, ARemovedEffectsHandleIsDeadAtOnce) {
    AudioLibrary& lib = this->lib();
    // Both states are tried because removal during playback has a fade to finish, while a stream
    // at rest has none.
    for (const bool playing : {false, true}) {
        SCOPED_TRACE(playing);
        const HSTREAM s = this->Open();
        const HFX fx = lib.ChannelSetFX(s, FX_BFX_PEAKEQ, 0);
        ASSERT_NE(fx, 0u);
        BFX_PEAKEQ band;
        band.lBand = 4;
        band.fCenter = 1000;
        band.fGain = 15;
        ASSERT_TRUE(lib.FXSetParameters(fx, &band));
        if (playing) {
            ASSERT_TRUE(lib.ChannelPlay(s, false));
            // Lets the effect be heard before it is removed; otherwise the playing case could turn
            // out like the resting one.
            this->library.RunOn();
        }
        EXPECT_TRUE(lib.ChannelRemoveFX(s, fx));
        EXPECT_FALSE(lib.FXSetParameters(fx, &band));
        EXPECT_FALSE(lib.FXGetParameters(fx, &band));
        EXPECT_FALSE(lib.ChannelRemoveFX(s, fx));
        // The stream takes a new one at once.
        const HFX next = lib.ChannelSetFX(s, FX_BFX_PEAKEQ, 0);
        EXPECT_NE(next, 0u);
        // If the number were reused, calls made with the old handle would reach the new effect.
        EXPECT_NE(next, fx);
        EXPECT_TRUE(lib.FXSetParameters(next, &band));
        // Removed while the fade of the first effect may still be going on, so two removals can
        // overlap.
        EXPECT_TRUE(lib.ChannelRemoveFX(s, next));
        EXPECT_TRUE(lib.StreamFree(s));
    }
}

}  // namespace
}  // namespace tavo::testing
