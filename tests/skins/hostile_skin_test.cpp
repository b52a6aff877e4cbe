// skin.ini files made to hurt: places beyond any window, files beyond any
// real description.
#include <gtest/gtest.h>

#include <QRect>

#include "platform/ini_file.h"
#include "platform/window_place.h"
#include "skin_folder_fixture.h"
#include "skins/analyzer_settings.h"
#include "skins/skin_list.h"

namespace tavo::skins {
namespace {

using platform::MaxWindowCoordinate;
using testing::SkinFolderFixture;

// A nullopt expectation means the reader reports no place at all on that axis, which is not the
// same as a place of 0.
struct PlaceCase {
    const char* ini;
    std::optional<int> posX, posY;
};

TEST(HostileSkinTest, AnalyserPlacesAreClampedLikeWindowPlaces) {
    // $7FFFFFFF is hexadecimal for 2147483647, so both notations must end at the same limit. 40000
    // is cut to it too, 32767 passes unchanged, and the lowest int comes back as no value while
    // its neighbour PosX=24 is still read.
    const PlaceCase cases[] = {
        {"[Analyz]\nPosX=2147483647\nPosY=2147483647\n", MaxWindowCoordinate, MaxWindowCoordinate},
        {"[Analyz]\nPosX=$7FFFFFFF\nPosY=40000\n", MaxWindowCoordinate, MaxWindowCoordinate},
        {"[Analyz]\nPosX=24\nPosY=-2147483648\n", 24, std::nullopt},
        {"[Analyz]\nPosX=32767\nPosY=0\n", 32767, 0},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.ini);
        SkinFolderFixture fixture;
        const QString folder = fixture.Folder(QStringLiteral("Skin"));
        fixture.WriteFile(folder + QStringLiteral("skin.ini"), c.ini);
        const AnalyzerSettings settings = AnalyzerSettings::Read(folder);
        EXPECT_EQ(settings.PosX, c.posX);
        EXPECT_EQ(settings.PosY, c.posY);
        // The analyser's rectangle at that place holds without overflow.
        const QRect box(settings.PosX.value_or(0), settings.PosY.value_or(0), 76, 16);
        // QRect computes right() as left + width - 1, so PosX 24 gives 99, while an unclamped
        // 2147483647 would run past int and land left of its own start.
        EXPECT_GT(box.right(), box.left());
        EXPECT_GT(box.bottom(), box.top());
    }
}

// A skin.ini of many sections, `bytes` long, naming the skin at its start.
QByteArray SectionHeavyIni(qint64 bytes) {
    QByteArray ini = "[SkinData]\nSkinName=Heavy\n";
    // Whole headers are appended, so the loop can end a few bytes past the target; the truncation
    // then gives the exact length, possibly cutting the last header in two.
    for (int i = 0; ini.size() < bytes; ++i)
        ini += "[S" + QByteArray::number(i) + "]\n";
    ini.truncate(bytes);
    return ini;
}

TEST(HostileSkinTest, ASkinIniOverTheSizeLimitMakesTheSkinUnusable) {
    struct Case {
        qint64 bytes;
        bool offered;
    };
    // The limit is inclusive: a description of exactly kMaxFileSize bytes is still read, and one
    // more byte turns it away.
    const Case cases[] = {{platform::IniFile::kMaxFileSize, true},
                          {platform::IniFile::kMaxFileSize + 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        SkinFolderFixture fixture;
        const QString folder = fixture.CompleteSkin(QStringLiteral("Heavy"));
        fixture.WriteFile(folder + QStringLiteral("skin.ini"), SectionHeavyIni(c.bytes));
        const SkinList list = SkinList::Build(fixture.App());
        // The folder keeps its index even when its description is refused; only its menu entry and
        // its name go missing.
        ASSERT_EQ(list.Count(), 1);
        EXPECT_EQ(list.MenuEntries().size(), c.offered ? 1u : 0u);
        EXPECT_EQ(list[0].SkinName, c.offered ? QStringLiteral("Heavy") : QString());
    }
}

}  // namespace
}  // namespace tavo::skins
