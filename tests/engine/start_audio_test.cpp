#include "engine/start_audio.h"

#include <gtest/gtest.h>

#include "support/recording_audio_library.h"
#include "support/recording_user_messages.h"

namespace tavo::engine {
namespace {

using testing::RecordingAudioLibrary;
using testing::RecordingUserMessages;
using Box = RecordingUserMessages::Box;
using Icon = UserMessages::Icon;

struct StartCase {
    const char* name;
    audio::DWORD version;
    bool recordInit;
    bool init;
    bool start;
    std::vector<QString> boxTexts;  // every box is an error box, caption "Ошибка!"
    bool result;
};

void PrintTo(const StartCase& c, std::ostream* os) {
    *os << c.name;
}

class StartAudioTest : public ::testing::TestWithParam<StartCase> {};

TEST_P(StartAudioTest, CallsShowsBoxesAndReports) {
    const StartCase& c = GetParam();
    RecordingAudioLibrary audio;
    RecordingUserMessages messages;
    audio.version = c.version;
    audio.recordInitResult = c.recordInit;
    audio.initResult = c.init;
    audio.startResult = c.start;

    EXPECT_EQ(StartAudio(audio, messages), c.result);

    const std::vector<std::string> expectedCalls = {"SetConfig(9,1)", "GetVersion()",
                                                    "RecordInit(-1)", "Init(1,44100,0)", "Start()"};
    EXPECT_EQ(audio.calls, expectedCalls);
    std::vector<Box> expectedBoxes;
    for (const QString& text : c.boxTexts)
        expectedBoxes.push_back({text, QStringLiteral("Ошибка!"), Icon::Error});
    EXPECT_EQ(messages.boxes, expectedBoxes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartAudioTest,
    ::testing::Values(
        StartCase{"AllWell", 0x02040000, true, true, true, {}, true},
        StartCase{"OtherMinorOfSameVersion", 0x0204ffff, true, true, true, {}, true},
        StartCase{
            "OtherVersionGoesOn", 0x02030000, true, true, true, {"Error Version Bass.dll"}, true},
        StartCase{"NoRecordingDeviceIsSilent", 0x02040000, false, true, true, {}, true},
        StartCase{"InitFailureShowsTwoBoxes",
                  0x02040000,
                  true,
                  false,
                  false,
                  {"Error Initialization DirectSound", "Not DirectSound Play"},
                  false},
        StartCase{"StartFailure", 0x02040000, true, true, false, {"Not DirectSound Play"}, false},
        StartCase{
            "EverythingFails",
            0x01000000,
            false,
            false,
            false,
            {"Error Version Bass.dll", "Error Initialization DirectSound", "Not DirectSound Play"},
            false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavo::engine
