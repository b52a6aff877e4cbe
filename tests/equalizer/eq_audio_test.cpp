// The equalizer heard: the window on the real audio library, its output
// recorded by SDL's disk driver while a tone of 1 kHz and 60 Hz plays and
// the window is switched on and its 1 kHz slider dragged.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <optional>
#include <utility>

#include "audio/create_audio_library.h"
#include "e2e/tone_analysis.h"
#include "eq_form_fixture.h"
#include "support/audio_fixtures.h"
#include "support/playback_state_testing.h"

namespace tavo::equalizer {
namespace {

using namespace tavo::equalizer::testing;
using tavo::testing::kRecordRate;
using tavo::testing::ToneAmplitude;

constexpr double kToneAmplitude = 0.1;            // each of the two tones
constexpr size_t kPeriod = kRecordRate / 20;      // both tones repeat every 50 ms
constexpr size_t kSettle = kRecordRate * 6 / 10;  // recorded after a change before it is measured
constexpr size_t kWindow = kRecordRate / 5;       // 200 whole cycles of 1 kHz, 12 of 60 Hz

// The two tones as the file holds them, 16-bit.
double Input(size_t n) {
    const double t = double(n) / kRecordRate;
    const double x = kToneAmplitude * (std::sin(2 * std::numbers::pi * 1000 * t) +
                                       std::sin(2 * std::numbers::pi * 60 * t));
    return std::nearbyint(x * 32767) / 32768;
}

double Db(double ratio) {
    return 20 * std::log10(ratio);
}

class Recording {
  public:
    explicit Recording(QString file) : file_(std::move(file)) {}
    std::vector<float> Left() const {
        QFile file(file_);
        return file.open(QIODevice::ReadOnly) ? tavo::testing::LeftChannel(file.readAll())
                                              : std::vector<float>();
    }
    // Serves events until `frames` more frames than now have been recorded;
    // a generous limit only guards against a hang on a loaded machine.
    std::vector<float> After(size_t frames) const {
        const size_t target = Left().size() + frames;
        QElapsedTimer timer;
        timer.start();
        std::vector<float> left = Left();
        while (left.size() < target && timer.elapsed() < 30000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(20);
            left = Left();
        }
        return left;
    }

  private:
    QString file_;
};

// Stretches of [from, to) heard without a break. A run of exact zeros means
// the output ran dry for a moment (a starved machine, not the equalizer).
using Stretch = std::pair<size_t, size_t>;
std::vector<Stretch> Unbroken(const std::vector<float>& left, size_t from, size_t to) {
    constexpr size_t kDryRun = 32;
    std::vector<Stretch> stretches;
    size_t begin = from;
    size_t zeros = 0;
    for (size_t k = from; k < to; ++k) {
        zeros = left[k] == 0.0f ? zeros + 1 : 0;
        if (zeros == kDryRun && k + 1 - kDryRun > begin)
            stretches.push_back({begin, k + 1 - kDryRun});
        if (zeros >= kDryRun)
            begin = k + 1;
    }
    if (to > begin)
        stretches.push_back({begin, to});
    return stretches;
}

struct Tones {
    double at1k;
    double at60;
};

// The tones of the last unbroken 200 ms that start at `since` or later.
std::optional<Tones> LastHeard(const std::vector<float>& left, size_t since) {
    const std::vector<Stretch> stretches = Unbroken(left, since, left.size());
    for (auto it = stretches.rbegin(); it != stretches.rend(); ++it) {
        if (it->second - it->first >= kWindow) {
            const size_t begin = it->second - kWindow;
            return Tones{ToneAmplitude(left, begin, kWindow, 1000),
                         ToneAmplitude(left, begin, kWindow, 60)};
        }
    }
    return std::nullopt;
}

// The tones once a change made when `changedAt` frames were recorded is
// heard for sure.
Tones HeardAfter(const Recording& recording, size_t changedAt) {
    constexpr size_t kLatency = kRecordRate * 3 / 10;
    std::vector<float> left = recording.After(kSettle);
    for (int more = 0; more < 50; ++more) {
        if (const auto tones = LastHeard(left, changedAt + kLatency))
            return *tones;
        left = recording.After(kRecordRate / 10);
    }
    ADD_FAILURE() << "no 200 ms heard without a break";
    return {0, 0};
}

TEST(EqAudio, TheOneKilohertzBandLiftsAndCutsItsToneAndAFlatEqualizerChangesNothing) {
    const std::string tone = tavo::testing::FixtureDir() + "/eq_1k_60.wav";
    if (!QFile::exists(QString::fromStdString(tone))) {
        ASSERT_TRUE(tavo::testing::RunFfmpeg(
            "-f lavfi -i \"aevalsrc=0.1*sin(2*PI*1000*t)+0.1*sin(2*PI*60*t):s=44100:c=stereo:d=8\" "
            "-c:a pcm_s16le " +
            tavo::testing::ShellQuote(tone)));
    }
    QTemporaryDir dir;
    const QString file = dir.filePath("out.raw");
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(file));
    const Recording recording(file);

    auto library = audio::CreateAudioLibrary();
    EqWindow window(*library);
    TEqForm& form = window.Make();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Made before the device starts, as the player makes it: 16-bit streams.
    ASSERT_EQ(window.player.FloatStreamFlag, 0u);
    ASSERT_TRUE(library->Init(1, 44100, 0, nullptr));
    ASSERT_TRUE(library->Start());
    engine::PlaybackStateTesting::SetCurrentStream(
        window.player, library->StreamCreateFile(false, tone, 0, 0, window.player.FloatStreamFlag));
    ASSERT_NE(window.player.CurrentStream(), 0u);
    ASSERT_TRUE(library->ChannelPlay(window.player.CurrentStream(), false));

    // Switched on while it plays, flat.
    recording.After(kRecordRate * 4 / 10);
    ClickOnOff(form);
    ASSERT_NE(form.EqFx(), 0u);
    const Tones reference = HeardAfter(recording, recording.Left().size());
    EXPECT_NEAR(reference.at1k, kToneAmplitude, 0.01);
    EXPECT_NEAR(reference.at60, kToneAmplitude, 0.01);

    // Sample by sample the output is the input throughout, across the
    // switch-on too: no step, no click, no noise. Skipped: the start's own
    // de-click ramp. The tones repeat every 50 ms, so one period aligns them.
    const std::vector<float> flat = recording.Left();
    const size_t first = size_t(
        std::find_if(flat.begin(), flat.end(), [](float s) { return s != 0.0f; }) - flat.begin());
    const size_t from = first + kRecordRate / 20;
    ASSERT_LT(from + kRecordRate / 2, flat.size());
    // A level change of 0.1 dB at the tones' peak.
    const double tolerance = 2 * kToneAmplitude * (std::pow(10.0, 0.1 / 20) - 1);
    double worst = 0;
    double heard = 0;
    double input = 0;
    size_t compared = 0;
    for (const auto& [begin, end] : Unbroken(flat, from, flat.size())) {
        if (end - begin < 2 * kPeriod)
            continue;
        auto misfit = [&](size_t shift) {
            double most = 0;
            for (size_t k = begin; k < begin + kPeriod; ++k)
                most = std::max(most, std::fabs(flat[k] - Input(k - begin + shift)));
            return most;
        };
        size_t shift = 0;
        for (size_t s = 1; s < kPeriod; ++s)
            if (misfit(s) < misfit(shift))
                shift = s;
        for (size_t k = begin; k < end; ++k) {
            const double expected = Input(k - begin + shift);
            worst = std::max(worst, std::fabs(flat[k] - expected));
            heard += double(flat[k]) * flat[k];
            input += expected * expected;
        }
        compared += end - begin;
    }
    EXPECT_GT(compared, (flat.size() - from) / 2);
    EXPECT_LT(worst, tolerance);
    EXPECT_NEAR(Db(std::sqrt(heard / input)), 0.0, 0.1);

    struct Stage {
        const char* name;
        int pointerY;
        double gainDb;
    };
    for (const Stage& stage :
         {Stage{"top", -20, 15.0}, Stage{"bottom", 200, -15.0}, Stage{"middle", ThumbY(26), 0.0}}) {
        const size_t changedAt = recording.Left().size();
        DragBand(form, 4, stage.pointerY);
        const Tones heard = HeardAfter(recording, changedAt);
        EXPECT_NEAR(Db(heard.at1k / reference.at1k), stage.gainDb, 1.0) << stage.name;
        // Four octaves below the band's centre: nearly unchanged.
        EXPECT_NEAR(Db(heard.at60 / reference.at60), 0.0, 1.0) << stage.name;
    }
}

}  // namespace
}  // namespace tavo::equalizer
