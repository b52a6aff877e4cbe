// A test program built with this file runs every test inside one
// QApplication, destroyed before the process ends.

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

#include "support/qt_test_app.h"

namespace {

class QtApplicationEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        tavo::testing::UseOffscreenUnlessChosen();
        app_ = std::make_unique<QApplication>(argc_, argv_);
    }
    void TearDown() override { app_.reset(); }

  private:
    int argc_ = 1;
    char name_[16] = "tavo_test";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
};

const auto* const environment =
    ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);  // gtest owns it

}  // namespace
