// Which folders the player uses, running in place or installed.

#include "platform/app_dir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "skin_folder_fixture.h"
#include "skins/skin_list.h"

namespace tavo::skins {
namespace {

using platform::AppDir;

// A prefix with bin/ and share/tavo/, as `cmake --install` leaves it.
class InstalledPrefix {
  public:
    // Just bin and share/tavo/Skins are made. The tests also expect paths under lib/tavo, so those
    // are named whether or not the folders exist.
    InstalledPrefix() {
        QDir(Root()).mkpath("bin");
        QDir(Root()).mkpath("share/tavo/Skins");
    }
    // Ends in a slash, so names can be appended directly. The folder on disk goes away with this
    // object, so a test must keep the prefix alive for as long as it looks at those files.
    QString Root() const { return dir_.path() + '/'; }
    QString Bin() const { return Root() + "bin"; }

  private:
    QTemporaryDir dir_;
};

struct LayoutCase {
    const char* name;
    const char* configHome;  // $XDG_CONFIG_HOME; "" unset, "rel" a relative value
    const char* dataHome;
    const char* configFolder;  // expected, under the home folder "/home/u/"
    const char* userData;
};

class InstalledLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(InstalledLayoutTest, SettingsGoToTheUserFoldersAndDataStaysInThePrefix) {
    const InstalledPrefix prefix;
    const LayoutCase& c = GetParam();
    const QString configHome = QString(c.configHome) == "rel" ? "rel/config" : c.configHome;
    const QString dataHome = QString(c.dataHome) == "rel" ? "rel/data" : c.dataHome;
    const AppDir dir = AppDir::ForExecutableFolder(prefix.Bin(), "/home/u", configHome, dataHome);
    EXPECT_TRUE(dir.IsInstalled());
    EXPECT_EQ(dir.Path(), prefix.Root() + "share/tavo/");
    EXPECT_EQ(dir.ShellArchive(), prefix.Root() + "share/tavo/TavoShell.dpi");
    EXPECT_EQ(dir.ConfigFolder(), QString(c.configFolder));
    EXPECT_EQ(dir.ConfigFile(), QString(c.configFolder) + "config.ini");
    // The order counts: the folder in the prefix comes first and the user's second, for skins and
    // both kinds of plug-ins alike.
    EXPECT_EQ(dir.SkinsFolders(),
              QStringList({prefix.Root() + "share/tavo/Skins/", QString(c.userData) + "Skins/"}));
    EXPECT_EQ(dir.PluginFolders(),
              QStringList({prefix.Root() + "lib/tavo/Plugins/", QString(c.userData) + "Plugins/"}));
    EXPECT_EQ(dir.WinampPluginFolders(), QStringList({prefix.Root() + "lib/tavo/WinampPlugins/",
                                                      QString(c.userData) + "WinampPlugins/"}));
}

// The XdgVariables row has one value without a trailing slash and one with it: /cfg and /dat/ must
// become /cfg/tavo/ and /dat/tavo/, with a single separator either way.
INSTANTIATE_TEST_SUITE_P(
    Table, InstalledLayoutTest,
    ::testing::Values(LayoutCase{"Defaults", "", "", "/home/u/.config/tavo/",
                                 "/home/u/.local/share/tavo/"},
                      LayoutCase{"XdgVariables", "/cfg", "/dat/", "/cfg/tavo/", "/dat/tavo/"},
                      // Relative values are invalid by the base directory rules and ignored.
                      LayoutCase{"RelativeVariablesIgnored", "rel", "rel", "/home/u/.config/tavo/",
                                 "/home/u/.local/share/tavo/"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AppDirTest, APlayerWithItsOwnSkinsRunsInPlace) {
    const InstalledPrefix prefix;
    // The build tree: the executable beside its Skins folder, even when a
    // share/tavo happens to lie above it.
    QDir(prefix.Bin()).mkpath("Skins");
    // In place there is no split: settings, skins and plug-ins are all looked for beside the
    // executable, and both folder lists have a single entry.
    const AppDir inPlace = AppDir::ForExecutableFolder(prefix.Bin(), "/home/u", "", "");
    EXPECT_FALSE(inPlace.IsInstalled());
    const QString own = prefix.Bin() + '/';
    EXPECT_EQ(inPlace.Path(), own);
    EXPECT_EQ(inPlace.ConfigFile(), own + "config.ini");
    EXPECT_EQ(inPlace.ConfigFileToRead(), own + "config.ini");
    EXPECT_EQ(inPlace.SkinsFolders(), QStringList{own + "Skins/"});
    EXPECT_EQ(inPlace.PluginFolders(), QStringList{own + "Plugins/"});
    // Nor is a folder without share/tavo above it installed.
    QTemporaryDir plain;
    EXPECT_FALSE(AppDir::ForExecutableFolder(plain.path(), "/home/u", "", "").IsInstalled());
}

TEST(AppDirTest, InstalledPlayerReadsItsDefaultsUntilTheFirstSave) {
    const InstalledPrefix prefix;
    QTemporaryDir home;
    const AppDir dir = AppDir::ForExecutableFolder(prefix.Bin(), home.path(), "", "");
    // Neither place holds a config.ini yet, so the choice rests on the user's file being absent,
    // not on the bundled one being present.
    EXPECT_EQ(dir.ConfigFileToRead(), prefix.Root() + "share/tavo/config.ini");
    // Opening a QFile for writing does not create missing folders, so the settings folder has to
    // be made first.
    QDir().mkpath(dir.ConfigFolder());
    // An empty file is enough to switch reading to the user's copy; nothing is written to it.
    QFile saved(dir.ConfigFile());
    ASSERT_TRUE(saved.open(QIODevice::WriteOnly));
    saved.close();
    EXPECT_EQ(dir.ConfigFileToRead(), dir.ConfigFile());
}

TEST(AppDirTest, UserSkinsAreListedAfterTheBundledOnes) {
    testing::SkinFolderFixture bundled;
    testing::SkinFolderFixture user;
    // Sorted by name, Alpha would come first. Expecting Zeta at index 0 shows that the order of
    // the folders outranks the names.
    bundled.CompleteSkin("Zeta");
    user.CompleteSkin("Alpha");
    // The four folders are, in order, the shared data, the libraries, the settings and the user's
    // data.
    const AppDir dir = AppDir::Installed({bundled.App().Path(), bundled.App().Path() + "lib",
                                          user.App().Path() + "cfg", user.App().Path()});
    const SkinList list = SkinList::Build(dir);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list[0].Folder, bundled.App().SkinsFolder() + "Zeta/");
    EXPECT_EQ(list[1].Folder, user.App().SkinsFolder() + "Alpha/");
    ASSERT_EQ(list.MenuEntries().size(), 2u);
    // A menu entry refers to its skin by position in the list, so the second entry must carry
    // index 1.
    EXPECT_EQ(list.MenuEntries()[1].SkinIndex, 1);
}

}  // namespace
}  // namespace tavo::skins
