// Loading, naming, running and unloading add-ons: real libraries built by the
// project that log every call they receive.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <QFile>

#include "addon_folder.h"
#include "addons/addon_host.h"

namespace tavo::testing {
namespace {

using addons::AddonHost;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Loads small test libraries through AddonHost and compares the exact sequence of calls they log
// with the one expected. AddonFolder empties the shared log and the run hook when it is built, so
// it has to exist before the host loads anything. It is also declared before the host, so the host
// is destroyed first and the libraries are unloaded before their temporary folder is removed. The
// tests cover which files are accepted, the loading order, missing entries and null texts, and
// unloading at an awkward moment.
TEST(AddonHostTest, LoadsOnlyAddonsAndUnloadsTheRestAtOnce) {
    AddonFolder folder;
    folder.Install("a.so", "first");
    folder.Install("b.so", "not_an_addon");
    folder.Install("c.so", "null_descriptor");
    folder.Write("d.so", "not a library");
    // A real add-on under the wrong extension: had the host opened it, "second:load" would be in
    // the log. The directory f.so below has the right extension but is no file.
    folder.Install("e.so.txt", "second");
    QDir(folder.AppDir()).mkpath("Plugins/f.so");

    AddonHost host;
    host.LoadAddons(folder.Plugins(), 0);

    ASSERT_EQ(host.AddonCount(), 1);
    EXPECT_EQ(host.Name(0), "Первый");
    // A rejected library is unloaded before the next one is loaded, and its Init is not called.
    EXPECT_THAT(AddonCallNames(), ElementsAre("first:load", "first:Init", "first:GetName",
                                              "not_an_addon:load", "not_an_addon:unload",
                                              "null_descriptor:load", "null_descriptor:unload"));
    EXPECT_EQ(AddonCallLog()[1].value, 0u);  // Init's stream: nothing plays at start-up

    AddonCallLog().clear();
    host.UnloadAddons();
    EXPECT_THAT(AddonCallNames(), ElementsAre("first:unload"));
    EXPECT_EQ(host.AddonCount(), 0);
}

TEST(AddonHostTest, LoadsInNameOrderAndUnloadsInLoadingOrderWithoutCallingEntries) {
    AddonFolder folder;
    folder.Install("zeta.so", "first");
    // Installed last but sorted first, so the expected order can come only from the file names.
    // The upper-case extension has to be accepted too.
    folder.Install("alpha.SO", "second");
    AddonHost host;
    host.LoadAddons(folder.Plugins(), 0);
    ASSERT_EQ(host.AddonCount(), 2);
    EXPECT_EQ(host.Name(0), "Second");
    EXPECT_EQ(host.Name(1), "Первый");

    AddonCallLog().clear();
    host.UnloadAddons();
    EXPECT_THAT(AddonCallNames(), ElementsAre("second:unload", "first:unload"));
    host.UnloadAddons();
    EXPECT_EQ(AddonCallLog().size(), 2u);
}

// Folders that give an empty list, loading nothing.
TEST(AddonHostTest, UnusableFoldersGiveAnEmptyList) {
    struct Case {
        const char* what;
        void (*prepare)(const AddonFolder&);
        std::string (*folder)(const AddonFolder&);
    };
    // prepare fills the folder and folder names the path handed to LoadAddons. Except in the first
    // case a working add-on is in place, so an empty log means that it was refused, not that there
    // was nothing to find.
    const Case cases[] = {
        {"missing folder", [](const AddonFolder&) {},
         [](const AddonFolder& f) { return (f.AppDir() + "NoPlugins/").toStdString(); }},
        {"a file in place of the folder", [](const AddonFolder& f) { f.Install("x.so", "first"); },
         [](const AddonFolder& f) { return f.Plugins() + "x.so"; }},
        {"folder every user can write",
         [](const AddonFolder& f) {
             f.Install("x.so", "first");
             chmod(f.Plugins().c_str(), 0777);
         },
         [](const AddonFolder& f) { return f.Plugins(); }},
        {"add-on every user can write",
         [](const AddonFolder& f) {
             f.Install("x.so", "first");
             // The folder's mode is left alone here, so the refusal has to come from the mode of
             // the add-on file itself.
             chmod((f.Plugins() + "x.so").c_str(), 0777);
         },
         [](const AddonFolder& f) { return f.Plugins(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AddonFolder folder;
        c.prepare(folder);
        AddonHost host;
        host.LoadAddons(c.folder(folder), 0);
        EXPECT_EQ(host.AddonCount(), 0);
        EXPECT_THAT(AddonCallNames(), IsEmpty());
    }
}

TEST(AddonHostTest, NullTextsAndEntriesAreEmptyAndNotCalled) {
    AddonFolder folder;
    folder.Install("a.so", "null_texts");
    folder.Install("b.so", "no_entries");
    AddonHost host;
    host.LoadAddons(folder.Plugins(), 0);
    ASSERT_EQ(host.AddonCount(), 2);
    for (int index : {0, 1}) {
        EXPECT_EQ(host.Name(index), "");
        EXPECT_EQ(host.Author(index), "");
        host.Run(index);
    }
    const audio::CHANNELINFO info;
    std::array<float, addons::kRenderFftFloats> fft{};
    std::array<std::byte, addons::kRenderSampleBytes> samples{};
    host.RenderAddons(info, fft, samples, 0, 0);
    // GetName appears once, during loading, although Name() was called since: the host keeps the
    // name. GetAuthor is called on request. no_entries logs nothing but its load, so a missing
    // entry is skipped without disturbing the other add-on.
    EXPECT_THAT(AddonCallNames(),
                ElementsAre("null_texts:load", "null_texts:Init", "null_texts:GetName",
                            "no_entries:load", "null_texts:GetAuthor", "null_texts:Run",
                            "null_texts:RunEnd", "null_texts:Render"));
    // Indexes outside the list, before and after unloading, do nothing.
    AddonCallLog().clear();
    host.Run(2);
    host.Run(-1);
    EXPECT_EQ(host.Author(5), "");
    host.UnloadAddons();
    host.Run(0);
    host.RenderAddons(info, fft, samples, 0, 0);
    EXPECT_EQ(host.Name(0), "");
    EXPECT_EQ(host.Author(0), "");
    EXPECT_THAT(AddonCallNames(), ElementsAre("null_texts:unload", "no_entries:unload"));
}

// Closing the player from a nested event loop inside an add-on's Run must not
// unload the code that is still running.
TEST(AddonHostTest, UnloadAskedDuringAnAddonsCallWaitsUntilItReturns) {
    AddonFolder folder;
    folder.Install("a.so", "first");
    folder.Install("b.so", "second");
    AddonHost host;
    host.LoadAddons(folder.Plugins(), 0);
    ASSERT_EQ(host.AddonCount(), 2);
    AddonCallLog().clear();
    // The hook runs inside the first add-on's Run, between its Run and RunEnd entries. The unload
    // asked for there is put off, yet from that moment Author(1) gives an empty text and Run(1)
    // does nothing, so "second:Run" must not appear. Both unloads follow RunEnd, in loading order.
    SetAddonRunHook([&host] {
        host.UnloadAddons();
        EXPECT_EQ(host.Author(1), "");  // nothing more is called meanwhile
        host.Run(1);
    });
    host.Run(0);
    SetAddonRunHook(nullptr);
    EXPECT_THAT(AddonCallNames(),
                ElementsAre("first:Run", "first:RunEnd", "first:unload", "second:unload"));
    EXPECT_EQ(host.AddonCount(), 0);
}

TEST(AddonHostTest, DestroyingTheHostUnloadsWhatIsLoaded) {
    AddonFolder folder;
    folder.Install("a.so", "first");
    {
        // The inner scope ends the host's life while the folder still exists, so the destructor's
        // calls are in the log when it is read.
        AddonHost host;
        host.LoadAddons(folder.Plugins(), 0);
        AddonCallLog().clear();
    }
    EXPECT_THAT(AddonCallNames(), ElementsAre("first:unload"));
}

}  // namespace
}  // namespace tavo::testing
