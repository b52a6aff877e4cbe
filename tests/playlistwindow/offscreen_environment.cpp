// The widget tests run on the offscreen platform.

#include "play_list_fixture.h"
#include "support/qt_test_app.h"

namespace {

class OffscreenEnvironment : public tavo::playlist::testing::PlayListEnvironment {
  public:
    void SetUp() override {
        tavo::testing::UseOffscreenUnlessChosen();
        PlayListEnvironment::SetUp();
    }
};

const auto* const environment =
    ::testing::AddGlobalTestEnvironment(new OffscreenEnvironment);  // gtest owns it

}  // namespace
