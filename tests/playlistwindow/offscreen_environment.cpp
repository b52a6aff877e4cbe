// The widget tests run on the offscreen platform.

#include "play_list_fixture.h"

namespace {

class OffscreenEnvironment : public tavo::playlist::testing::PlayListEnvironment {
  public:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        PlayListEnvironment::SetUp();
    }
};

const auto* const environment =
    ::testing::AddGlobalTestEnvironment(new OffscreenEnvironment);  // gtest owns it

}  // namespace
