// The host against the recording plug-in: what it lists and loads, what a
// started module receives from a real file played by the real library, and
// how modules are released, also one that hangs.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <QFile>
#include <algorithm>
#include <cmath>
#include <memory>

#include "audio/create_audio_library.h"
#include "plugin_dir.h"
#include "support/audio_fixtures.h"
#include "vislib/vis_host.h"

namespace tavo::vislib {
namespace {

using testing::LogOf;
using testing::PluginDir;
using testing::WaitFor;

// Returns a copy, so that a test can compare the calls without holding up a module that wants to
// note another.
std::vector<std::string> Calls(RecordingLog& log) {
    std::lock_guard lock(log.mutex);
    return log.calls;
}

int Renders(RecordingLog& log) {
    std::lock_guard lock(log.mutex);
    return log.renders;
}

class VisHostTest : public ::testing::Test {
  protected:
    // The library is started before the host is made, because the host is given a reference to it.
    void SetUp() override {
        audio_ = audio::CreateAudioLibrary();
        ASSERT_TRUE(audio_->Init(0, 44100, 0, nullptr));
        ASSERT_TRUE(audio_->Start());
        host_ = std::make_unique<VisHost>(*audio_, dir_.Path());
    }
    void TearDown() override {
        // The reverse of SetUp: the host goes first, while the library it refers to still exists.
        host_.reset();
        audio_.reset();
    }

    // Starts module `index` of `path`; the handle is in param_.
    void Start(const std::string& path, int index) {
        // Both the structure and the path pointer in it are good for the duration of this call
        // only.
        VisExec exec;
        exec.PluginFile = path.c_str();
        exec.Module = index;
        host_->ExecutePlugin(&exec, &param_);
    }

    // Declared first and so destroyed last: the plug-in files are still there when the host and
    // its modules go.
    PluginDir dir_;
    std::unique_ptr<audio::AudioLibrary> audio_;
    std::unique_ptr<VisHost> host_;
    VisParam param_;
};

TEST_F(VisHostTest, TakesPlugInsFromEachOfItsFoldersAndNoOther) {
    // The player's own folder and the user's: each lists its own plug-ins,
    // a plug-in of either loads, one of a third folder does not.
    PluginDir user;
    PluginDir elsewhere;
    const std::string own = dir_.AddBeta("vis_beta.so");
    const std::string added = user.AddAlpha("vis_alpha.so");
    const std::string outside = elsewhere.AddAlpha();
    // A host of its own with two folders; the fixture's host_ knows only the first.
    VisHost host(*audio_, std::vector<std::string>{dir_.Path(), user.Path()});
    EXPECT_EQ(host.FindPlugins(KIND_WINAMP, dir_.Path(), FIND_FULL_PATHS, ','), own);
    EXPECT_EQ(host.FindPlugins(KIND_WINAMP, user.Path(), FIND_FULL_PATHS, ','), added);
    EXPECT_EQ(host.FindPlugins(KIND_WINAMP, elsewhere.Path(), FIND_FULL_PATHS, ','), "");
    EXPECT_EQ(host.GetModulePresetCount(&param_, own), 3);
    EXPECT_EQ(host.GetModulePresetCount(&param_, added), 2);
    EXPECT_EQ(host.GetPluginHandle(KIND_WINAMP, outside), 0u);
}

TEST_F(VisHostTest, ListsSharedObjectsOfItsOwnFolderOnly) {
    const std::string beta = dir_.AddBeta("vis_beta.so");
    // The upper-case extension shows that the case of ".so" does not matter for the listing.
    const std::string alpha = dir_.AddAlpha("vis_alpha.SO");
    dir_.Write("readme.txt", "not a plug-in");
    dir_.Write("vis_text.so", "not a shared object");
    // The comma is the separator asked for below, so this name would read as two entries.
    dir_.Write("vis_comma,name.so", "cannot be listed apart");
    dir_.Add(TAVO_NULL_HEADER_PLUGIN, "vis_null.so");
    PluginDir elsewhere;
    const std::string outside = elsewhere.AddAlpha();
    // The link has a fitting name inside the folder, but its target lies outside.
    ASSERT_EQ(0, symlink(outside.c_str(), (dir_.Path() + "vis_link.so").c_str()));
    const std::string open = dir_.AddAlpha("vis_open.so");
    // A real plug-in that is left out just because everyone may write to it.
    ASSERT_EQ(0, chmod(open.c_str(), 0666));

    // Listing does not depend on a file being a working plug-in: the text file and the one with a
    // null header are both named. Missing are the wrong extension, the comma, the link and the
    // writable file. The names come in sorted order.
    EXPECT_EQ(host_->FindPlugins(KIND_WINAMP, dir_.Path(), 0, ','),
              "vis_alpha.SO,vis_beta.so,vis_null.so,vis_text.so");
    EXPECT_EQ(
        host_->FindPlugins(KIND_WINAMP, dir_.Path(), FIND_FULL_PATHS, ','),
        alpha + "," + beta + "," + dir_.Path() + "vis_null.so," + dir_.Path() + "vis_text.so");
    EXPECT_EQ(host_->FindPlugins(KIND_WINAMP, elsewhere.Path(), 0, ','), "");

    struct Case {
        std::string path;
        int modules;
        std::string firstName;
    };
    const Case cases[] = {
        {alpha, 2, "Alpha 1"},
        {beta, 3, "Beta 1"},
        {dir_.Path() + "vis_text.so", 0, ""},
        {dir_.Path() + "vis_null.so", 0, ""},
        {dir_.Path() + "vis_link.so", 0, ""},   // a link to a plug-in elsewhere
        {outside, 0, ""},                       // a real plug-in, outside the folder
        {"WinampPlugins/vis_alpha.SO", 0, ""},  // never a search
        {dir_.Path() + "missing.so", 0, ""},
    };
    // Each path is asked in three ways that have to agree: a file that gives no handle also has no
    // modules and an empty name.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(host_->GetPluginHandle(KIND_WINAMP, c.path) != 0, c.modules > 0);
        EXPECT_EQ(host_->GetModulePresetCount(&param_, c.path), c.modules);
        EXPECT_EQ(host_->GetModulePresetName(&param_, 0, c.path), c.firstName);
    }
    // Asking twice for one path gives the same handle.
    EXPECT_EQ(host_->GetPluginHandle(KIND_WINAMP, beta), host_->GetPluginHandle(KIND_WINAMP, beta));
    // Indices start at 0 and the names count from 1, so index 1 is "Beta 2". Beta has three
    // modules, which makes index 3 the first one past the end.
    EXPECT_EQ(host_->GetModulePresetName(&param_, 1, beta), "Beta 2");
    EXPECT_EQ(host_->GetModulePresetName(&param_, 3, beta), "");

    // A folder that anyone may write lends nothing.
    const std::string otherAlpha = elsewhere.AddAlpha("vis_other.so");
    // The plug-in in it keeps its strict permissions; the folder alone is the reason for the
    // refusal.
    ASSERT_EQ(0, chmod(elsewhere.Path().c_str(), 0777));
    VisHost openHost(*audio_, elsewhere.Path());
    EXPECT_EQ(openHost.FindPlugins(KIND_WINAMP, elsewhere.Path(), 0, ','), "");
    EXPECT_EQ(openHost.GetPluginHandle(KIND_WINAMP, otherAlpha), 0u);
}

TEST_F(VisHostTest, NothingStartsFromFilesThatAreNoPlugins) {
    const std::string text = dir_.Write("vis_text.so", "not a shared object");
    const std::string null = dir_.Add(TAVO_NULL_HEADER_PLUGIN, "vis_null.so");
    const std::string alpha = dir_.AddAlpha();
    // Alpha has modules 0 and 1, so 2 is just past the end and -1 just before the start.
    for (const auto& [path, module] :
         {std::pair{text, 0}, std::pair{null, 0}, std::pair{alpha, 2}, std::pair{alpha, -1}}) {
        // A value no failed start should leave behind: finding 0 afterwards proves that the call
        // wrote the handle.
        param_.Handle = 99;
        Start(path, module);
        EXPECT_EQ(param_.Handle, 0u) << path << " module " << module;
        EXPECT_TRUE(host_->IsFree(&param_));
    }
}

TEST_F(VisHostTest, StartedModuleRendersAToneOffThePlayersThread) {
    const std::string tone = tavo::testing::MakeTone("vis_host_1k.wav", 4.0, 1000, 0.5, "-ac 2");
    ASSERT_FALSE(tone.empty());
    const std::string alpha = dir_.AddAlpha();
    const audio::HSTREAM stream = audio_->StreamCreateFile(false, tone, 0, 0, 0);
    ASSERT_NE(stream, 0u);
    ASSERT_TRUE(audio_->ChannelPlay(stream, false));

    // Module 1 rather than 0, so that a host which ignores the index is caught by "Init 1" below.
    Start(alpha, 1);
    ASSERT_NE(param_.Handle, 0u);
    EXPECT_EQ(param_.Module, 1u);
    host_->RenderChannel(&param_, stream);
    const std::string title = "1. Tone - 1 kHz";
    VisInfo info;
    // Only a pointer into `title`, which lives until the end of the test.
    info.Title = title.c_str();
    info.PositionMs = 1234;
    info.LengthSeconds = 4;
    host_->SetInfo(&param_, &info);
    RecordingLog& log = LogOf(alpha);
    // Long enough into the file that a full window of the tone is heard.
    ASSERT_TRUE(WaitFor([&] {
        std::lock_guard lock(log.mutex);
        // At 16-bit stereo a second takes 44100 * 4 bytes, so the position must be past a quarter
        // of a second, 44100 bytes. The other conditions make sure that sound and song data have
        // both reached the module.
        return log.renders > 5 && log.waveform[0][0] != 0 && log.hadSong &&
               audio_->ChannelGetPosition(stream, audio::POS_BYTE) > 44100 * 4 / 4;
    }));

    // Holds the module still while its last frame is examined, since Render needs this mutex. It
    // is released when the test body ends, before TearDown removes the host.
    std::lock_guard lock(log.mutex);
    EXPECT_EQ(log.calls.front(), "Init 1");
    EXPECT_NE(log.renderThread, std::this_thread::get_id());
    EXPECT_FALSE(log.renderThreadChanged);
    EXPECT_EQ(log.sRate, 44100);
    EXPECT_EQ(log.nCh, 2);
    // The bins spread evenly over 0 to 22050 Hz. With 576 of them, 1000 * 576 / 22050 is 26.1,
    // which rounds to bin 26.
    const int expectedBin = int(std::lround(1000.0 * VIS_SAMPLES / (44100 / 2.0)));
    for (int c = 0; c < 2; ++c) {
        SCOPED_TRACE(c);
        const unsigned char* bins = log.spectrum[c];
        const int peak = int(std::max_element(bins, bins + VIS_SAMPLES) - bins);
        EXPECT_NEAR(peak, expectedBin, 1);
        // Half scale on a square-root scale, well above everything far away.
        EXPECT_NEAR(bins[peak], 255 * std::sqrt(0.5), 25);
        // Starts at three times the expected bin, 78, to keep clear of the peak's own slopes.
        EXPECT_LT(*std::max_element(bins + 3 * expectedBin, bins + VIS_SAMPLES), bins[peak] / 4);

        // The log stores raw bytes, but the samples are signed around 0. A tone of half amplitude
        // should reach about 63 either way.
        const auto* wave = reinterpret_cast<const signed char*>(log.waveform[c]);
        EXPECT_NEAR(*std::max_element(wave, wave + VIS_SAMPLES), 127 * 0.5, 3);
        EXPECT_NEAR(*std::min_element(wave, wave + VIS_SAMPLES), -127 * 0.5, 3);
        // Each change of sign counts once, so a period gives two. The expected value is 1152000 /
        // 44100, cut to 26, and 24 to 28 pass.
        int crossings = 0;
        for (int i = 1; i < VIS_SAMPLES; ++i)
            crossings += (wave[i - 1] < 0) != (wave[i] < 0);
        // 576 samples of a 1 kHz tone at 44.1 kHz: 13 periods.
        EXPECT_NEAR(crossings, 2 * 576 * 1000 / 44100, 2);
    }
    EXPECT_TRUE(log.hadSong);
    EXPECT_EQ(std::string(log.song.title), title);
    EXPECT_EQ(log.song.positionMs, 1234);
    EXPECT_EQ(log.song.lengthSeconds, 4);
}

TEST_F(VisHostTest, FreeEndsTheModuleWithQuitAndAStopPausesRendering) {
    const std::string alpha = dir_.AddAlpha();
    RecordingLog* log = nullptr;
    Start(alpha, 0);
    ASSERT_NE(param_.Handle, 0u);
    log = &LogOf(alpha);
    ASSERT_TRUE(WaitFor([&] { return Renders(*log) > 2; }));
    // Sets the rendering state to 0, which pauses the module but does not end it.
    host_->SetPlayState(&param_, STATE_RENDERING, 0, 0);
    const int paused = Renders(*log);
    // This wait is meant to time out. One more render is allowed, as a call may have been under
    // way when the count was read.
    ASSERT_FALSE(WaitFor([&] { return Renders(*log) > paused + 1; }, 0.2));
    EXPECT_FALSE(host_->IsFree(&param_));

    host_->Free(&param_);
    ASSERT_TRUE(WaitFor([&] { return host_->IsFree(&param_); }));
    // Exactly one Init and one Quit: the pause added no calls of its own, and Config is not called
    // on a start.
    EXPECT_EQ(Calls(*log), (std::vector<std::string>{"Init 0", "Quit 0"}));

    // A module that asks to stop, and one whose Init fails, end by
    // themselves; Quit follows a successful Init only.
    log->Reset();
    // Reset has set the count back to 0, so the third render from here asks to stop. The log is
    // still usable after Free because the plug-in stays loaded.
    log->stopAfter = 3;
    Start(alpha, 1);
    ASSERT_TRUE(WaitFor([&] { return host_->IsFree(&param_); }));
    // A result other than 0 means that Init failed.
    log->initResult = 1;
    Start(alpha, 0);
    ASSERT_TRUE(WaitFor([&] { return host_->IsFree(&param_); }));
    // The failed module 0 leaves "Init 0" as the last entry, with no Quit behind it.
    EXPECT_EQ(Calls(*log), (std::vector<std::string>{"Init 1", "Quit 1", "Init 0"}));
    // Nothing renders after the request to stop, nor after the failed Init.
    EXPECT_EQ(Renders(*log), 3);
}

TEST_F(VisHostTest, AModuleHangingInRenderIsLeftBehindWithoutBlocking) {
    const std::string alpha = dir_.AddAlpha();
    Start(alpha, 0);
    ASSERT_NE(param_.Handle, 0u);
    RecordingLog& log = LogOf(alpha);
    log.hangInRender = true;
    // The module has to be inside Render before it is freed, or Free could end it in the normal
    // way.
    ASSERT_TRUE(WaitFor([&] { return log.inHang.load(); }));

    host_->Free(&param_);  // returns after its short grace
    EXPECT_FALSE(host_->IsFree(&param_));
    // Keeps the handle of the hanging module, since the next Start overwrites param_.
    const VisParam hung = param_;

    // The same module cannot be driven twice; another one starts.
    Start(alpha, 0);
    EXPECT_EQ(param_.Handle, 0u);
    Start(alpha, 1);
    ASSERT_NE(param_.Handle, 0u);
    // Two calls are the two Inits. The flag is shared by the whole copy, so module 1 can hang in
    // Render as well.
    ASSERT_TRUE(WaitFor([&] { return Calls(log).size() == 2; }));

    log.hangInRender = false;
    VisParam first = hung;
    // Waits for the first module to finish before the second is freed, which fixes the order of
    // the two Quits below.
    ASSERT_TRUE(WaitFor([&] { return host_->IsFree(&first); }));
    host_->Free(&param_);
    // Checked without a wait: a module that does not hang has ended by the time Free returns.
    EXPECT_TRUE(host_->IsFree(&param_));
    EXPECT_EQ(Calls(log), (std::vector<std::string>{"Init 0", "Init 1", "Quit 0", "Quit 1"}));
}

TEST_F(VisHostTest, TheSdkExampleRunsAndFindsTheTone) {
    const std::string tone = tavo::testing::MakeTone("vis_host_1k.wav", 4.0, 1000, 0.5, "-ac 2");
    ASSERT_FALSE(tone.empty());
    const std::string example = dir_.Add(TAVO_SDK_EXAMPLE, "vis_peak.so");
    EXPECT_EQ(host_->GetModulePresetName(&param_, 0, example), "Peak meter");
    const audio::HSTREAM stream = audio_->StreamCreateFile(false, tone, 0, 0, 0);
    ASSERT_TRUE(audio_->ChannelPlay(stream, false));

    ::testing::internal::CaptureStderr();
    Start(example, 0);
    host_->RenderChannel(&param_, stream);
    // A condition that never holds turns the wait into half a second of running the event loop,
    // while the plug-in prints.
    WaitFor([] { return false; }, 0.5);
    host_->Free(&param_);
    // Taken after Free, so that the line printed on stopping is included.
    const std::string printed = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(host_->IsFree(&param_));
    EXPECT_NE(printed.find("vis_peak: started (Peak meter)"), std::string::npos) << printed;
    EXPECT_NE(printed.find("vis_peak: stopped (Peak meter)"), std::string::npos) << printed;
    int tones = 0;
    // Reads the five characters before each " Hz" as a number; stoi skips leading blanks, so "
    // 1000" gives 1000. At least five characters must stand before it. Readings from 951 to 1049
    // count as the tone.
    for (size_t at = printed.find(" Hz"); at != std::string::npos; at = printed.find(" Hz", at + 1))
        tones += std::abs(std::stoi(printed.substr(at - 5, 5)) - 1000) < 50;
    EXPECT_GE(tones, 2) << printed;
}

}  // namespace
}  // namespace tavo::vislib
