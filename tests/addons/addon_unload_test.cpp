// An add-on that leaves objects of its own classes with the player: they go
// before its library does, so that nothing later runs code that went with it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "addon_folder.h"
#include "addons/addon_host.h"

namespace tavo::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

TEST(AddonUnloadTest, ObjectsAnAddonLeftGoBeforeItsLibrary) {
    struct Case {
        const char* name;
        bool fromInsideRun;  // the close comes from a nested loop inside Run
    };
    for (const Case c : {Case{"AfterRun", false}, Case{"InsideRun", true}}) {
        SCOPED_TRACE(c.name);
        AddonFolder folder;
        folder.Copy(QStringLiteral(TAVO_TEST_ADDON_DIR "/object_addon.so"), "objects.so");
        addons::AddonHost host;
        host.LoadAddons(folder.Plugins(), 0);
        ASSERT_EQ(host.AddonCount(), 1);
        if (c.fromInsideRun)
            SetAddonRunHook([&host] { host.UnloadAddons(); });
        host.Run(0);
        SetAddonRunHook(nullptr);
        if (!c.fromInsideRun)
            host.UnloadAddons();
        const std::vector<std::string> calls = AddonCallNames();
        ASSERT_EQ(calls.size(), 5u);
        EXPECT_THAT(std::vector(calls.begin(), calls.begin() + 2),
                    ElementsAre("objects:Run", "objects:RunEnd"));
        EXPECT_THAT(std::vector(calls.begin() + 2, calls.begin() + 4),
                    UnorderedElementsAre("objects:ChildGone", "objects:WidgetGone"));
        EXPECT_EQ(calls.back(), "objects:unload");
        // What the application still holds or has queued runs no add-on code.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(AddonCallNames().size(), 5u);
    }
}

}  // namespace
}  // namespace tavo::testing
