// Where the main window and the playlist window land for a proposed place:
// each row is a proposed place and the place the window takes.

#include "platform/window_snap.h"

#include <gtest/gtest.h>

namespace tavo::platform {
namespace {

const QRect kScreen(0, 0, 1280, 1024);
const QSize kMain(275, 116);

struct MainCase {
    const char* name;
    QPoint proposed;
    QRect playList;
    QPoint expected;
    QRect workArea = kScreen;
    QSize proposedSize = kMain;
};

class MainWindowSnap : public ::testing::TestWithParam<MainCase> {};

TEST_P(MainWindowSnap, TakesTheSnappedPlace) {
    const MainCase& c = GetParam();
    EXPECT_EQ(SnapMainWindow(c.proposed, c.proposedSize, kMain, c.workArea, c.playList),
              c.expected);
}

// A playlist far from every proposed place below, unless a row says otherwise.
const QRect kFarList(600, 600, 275, 300);

INSTANTIATE_TEST_SUITE_P(
    Table, MainWindowSnap,
    ::testing::Values(
        MainCase{"LeftEdgeAtTenSnaps", {-10, 300}, kFarList, {0, 300}},
        MainCase{"LeftEdgeAtElevenStays", {-11, 300}, kFarList, {-11, 300}},
        MainCase{"InsideAtTenSnaps", {10, 300}, kFarList, {0, 300}},
        MainCase{"InsideAtElevenStays", {11, 300}, kFarList, {11, 300}},
        // Lines only: the playlist lies far below, and still it counts.
        MainCase{"OntoPlaylistRightEdge", {380, 50}, {100, 400, 275, 442}, {375, 50}},
        MainCase{"BottomOntoPlaylistTop", {150, 290}, {600, 400, 275, 442}, {150, 284}},
        MainCase{"TopOntoPlaylistBottom", {150, 706}, {600, 400, 275, 300}, {150, 700}},
        MainCase{"RightEdgeOntoPlaylistLeft", {320, 300}, {600, 500, 275, 300}, {325, 300}},
        // Rule 2 puts it onto the playlist's right edge at 1000, rule 6 then
        // onto the work area's right edge at 1005: the later rule wins.
        MainCase{"LaterRuleWins", {1003, 300}, {725, 500, 275, 300}, {1005, 300}},
        MainCase{"WorkAreaRightAndBottom", {998, 900}, {100, 100, 275, 300}, {1005, 908}},
        MainCase{"WorkAreaTop", {150, -8}, kFarList, {150, 0}},
        MainCase{"WorkAreaBelowABar", {150, 36}, kFarList, {150, 30}, {0, 30, 1280, 994}},
        // The work area's limits follow the proposed size, the playlist
        // rules the present one.
        MainCase{
            "ProposedSizeForTheWorkArea", {975, 300}, kFarList, {980, 300}, kScreen, {300, 116}}),
    [](const auto& info) { return std::string(info.param.name); });

struct ListCase {
    const char* name;
    QPoint proposed;
    QSize size;
    QPoint expected;
};

class PlayListSnap : public ::testing::TestWithParam<ListCase> {};

TEST_P(PlayListSnap, TakesTheSnappedPlace) {
    const ListCase& c = GetParam();
    EXPECT_EQ(SnapPlayList(c.proposed, c.size, kScreen), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PlayListSnap,
    ::testing::Values(ListCase{"TopLeftCorner", {7, -10}, {275, 442}, {0, 0}},
                      ListCase{"ElevenStays", {11, 11}, {275, 442}, {11, 11}},
                      ListCase{"BottomRightCorner", {996, 592}, {275, 442}, {1005, 582}},
                      // A resize: the limits follow the new size.
                      ListCase{"ResizedTaller", {300, 520}, {275, 500}, {300, 524}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavo::platform
