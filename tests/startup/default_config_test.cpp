// The config.ini a fresh build tree gets beside the player.

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>

#include "platform/app_dir.h"
#include "startup/skin_folder_choice.h"
#include "startup_test_support.h"
#include "support/bundled_skin.h"

namespace tavo::startup {
namespace {

using testing::AppFolder;

// Runs the build step that writes the default file into `folder`.
bool WriteDefault(const AppFolder& folder) {
    QProcess cmake;
    // CMake runs the script named after -P, and the -D definitions must stand before it or the
    // script does not see them.
    cmake.start(qEnvironmentVariable("CMAKE_COMMAND"),
                {"-DCONFIG_FILE=" + folder.Config(), "-DSKIN=TavoClassic", "-P",
                 qEnvironmentVariable("TAVO_WRITE_DEFAULT_CONFIG")});
    // waitForFinished is false on a timeout of 60 seconds or when the program did not start, and
    // the exit code means something only after a normal exit, hence the order of the checks.
    return cmake.waitForFinished(60000) && cmake.exitStatus() == QProcess::NormalExit &&
           cmake.exitCode() == 0;
}

class DefaultConfigTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testing::EnsureWidgetsApp();
        // Unset and empty variables both stop the case here, before it would try to start a
        // program without a name.
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("CMAKE_COMMAND"));
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("TAVO_WRITE_DEFAULT_CONFIG"));
    }
};

TEST_F(DefaultConfigTest, FreshFolderStartsWithTheBundledSkin) {
    AppFolder folder;
    // The skin has to be in place before the choice is made: the file names it relative to the
    // application folder, and it must resolve to this copy.
    ASSERT_TRUE(testing::CopyBundledSkin(folder.AppDir() + "Skins/TavoClassic"));
    ASSERT_TRUE(WriteDefault(folder));
    EXPECT_EQ(folder.Read("config.ini"),
              "[Main]\nSkin=Skins/TavoClassic/\n[Eq]\nPosX=459\nPosY=119\n");
    const auto chosen = ChooseSkinFolder(platform::AppDir(folder.AppDir()), folder.Config());
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->folder, folder.AppDir() + "Skins/TavoClassic/");
    EXPECT_FALSE(chosen->configuredSkinUnusable);
}

TEST_F(DefaultConfigTest, FileThePlayerWroteSurvivesARebuild) {
    AppFolder folder;
    // Keys, order and skin all differ from the default text, so rewriting or merging even one line
    // would break the exact comparison below.
    const QByteArray saved = "[Main]\nPosY=5\nPosX=6\nSkin=/somewhere/Skins/TavoAmber/\nReplay=1\n";
    folder.Make("config.ini", saved);
    ASSERT_TRUE(WriteDefault(folder));
    EXPECT_EQ(folder.Read("config.ini"), saved);
}

TEST_F(DefaultConfigTest, BuildTreeNamesAnInstalledSkin) {
    const QString build = qEnvironmentVariable("TAVO_BUILD_DIR") + '/';
    ASSERT_TRUE(QFile::exists(build + "config.ini"));
    const auto skin = ChooseSkinFolder(platform::AppDir(build), build + "config.ini");
    ASSERT_TRUE(skin.has_value());
    // The result must be a folder of its own and not the build tree's root, which would also be an
    // existing directory.
    EXPECT_NE(skin->folder, build);
    EXPECT_FALSE(skin->configuredSkinUnusable);
    EXPECT_TRUE(QFile::exists(skin->folder + "skin.ini")) << skin->folder.toStdString();
}

}  // namespace
}  // namespace tavo::startup
