// The add-ons in the running player: loaded when the add-on window is built
// at start-up, shown by the main menu's "Плагины", unloaded by the main
// window's close after its fade.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "addons/plugin_form.h"
#include "main_window_fixture.h"
#include "support/addon_call_log.h"

namespace tavo::testing {
namespace {

using ::testing::ElementsAre;

class AddonApplicationTest : public mainwindow::testing::MainWindowTest {
  protected:
    void Install(const QString& name, const QString& variant) {
        QDir(folder_.AppDir()).mkpath("Plugins");
        ASSERT_TRUE(QFile::copy(QStringLiteral(TAVO_TEST_ADDON_DIR "/recording_") + variant + ".so",
                                folder_.AppDir() + "Plugins/" + name));
    }
};

TEST_F(AddonApplicationTest, StartUpLoadsTheAddonsTheMenuShowsThemAndTheCloseUnloadsThem) {
    Install("a.so", "first");
    Install("b.so", "second");
    AddonCallLog().clear();
    Make();
    startup::TavoApplication& app = App();
    EXPECT_THAT(AddonCallNames(), ElementsAre("first:load", "first:Init", "first:GetName",
                                              "second:load", "second:Init", "second:GetName"));
    EXPECT_EQ(AddonCallLog()[1].value, 0u);
    addons::TPluginForm* window = app.PluginForm();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->PluginList().count(), 2);
    EXPECT_FALSE(window->isVisible());

    app.MainWindow()->N22->trigger();
    EXPECT_TRUE(window->isVisible());

    AddonCallLog().clear();
    EXPECT_TRUE(app.MainWindow()->close());
    std::vector<std::string> lifecycle;
    for (const std::string& call : AddonCallNames()) {
        if (call.find("GetAuthor") == std::string::npos) {  // the list's repaints meanwhile
            lifecycle.push_back(call);
        }
    }
    EXPECT_THAT(lifecycle, ElementsAre("first:unload", "second:unload"));
}

}  // namespace
}  // namespace tavo::testing
