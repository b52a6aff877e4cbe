#include <gtest/gtest.h>

#include <QFile>

#include "skin_folder_fixture.h"
#include "skins/skin_bitmap.h"
#include "skins/skin_files.h"

namespace tavo::skins {
namespace {

using testing::SkinFolderFixture;

TEST(SkinFilesTest, ListsTheTwentyTwoFilesInCheckOrder) {
    EXPECT_EQ(kSkinFiles.front(), "top.bmp");
    EXPECT_EQ(kSkinFiles[4], "cbuttons.bmp");
    EXPECT_EQ(kSkinFiles[18], "pledit.bmp");
    EXPECT_EQ(kSkinFiles.back(), "itemselect.bmp");
}

class SkinFilesMissingTest : public ::testing::TestWithParam<std::string_view> {};

TEST_P(SkinFilesMissingTest, OneMissingFileFails) {
    SkinFolderFixture fixture;
    EXPECT_FALSE(SkinFilesPresent(fixture.CompleteSkin(QStringLiteral("s"), GetParam())))
        << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Files, SkinFilesMissingTest,
                         ::testing::Values("itemselect.bmp", "top.bmp", "pledit.bmp"));

TEST(SkinFilesTest, CompleteFolderWithoutSkinIniPasses) {
    SkinFolderFixture fixture;
    const QString folder = fixture.CompleteSkin(QStringLiteral("s"));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("skin.ini")));
    EXPECT_TRUE(SkinFilesPresent(folder));
}

TEST(SkinFilesTest, TextInsteadOfBitmapPassesTheCheckAndFailsToLoad) {
    SkinFolderFixture fixture;
    const QString folder = fixture.CompleteSkin(QStringLiteral("s"));
    fixture.WriteFile(folder + QStringLiteral("main.bmp"), "just some text");
    EXPECT_TRUE(SkinFilesPresent(folder));
    EXPECT_THROW(LoadSkinBitmap(SkinDir(folder), QStringLiteral("main.bmp")), SkinBitmapError);
    EXPECT_THROW(LoadSkinBitmap(SkinDir(folder), QStringLiteral("absent.bmp")), SkinBitmapError);
}

}  // namespace
}  // namespace tavo::skins
