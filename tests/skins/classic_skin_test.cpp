// Classic skins drawn here from our own art, packed as .wsz archives in the
// shapes real archives come in, converted, and read back pixel by pixel at
// Tavo's places.

#include <gtest/gtest.h>
#include <zip.h>

#include <sys/stat.h>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <functional>
#include <map>
#include <vector>

#include "../support/bundled_skin.h"
#include "../support/classic_test_skin.h"
#include "skins/classic_archive.h"
#include "skins/classic_skin.h"
#include "skins/skin_catalogue.h"

namespace tavo::skins {
namespace {

// Encodes in memory: the QBuffer writes straight into `bytes`, so the array is complete once
// save() returns. The RGB888 step drops alpha and any palette.
QByteArray Bmp24(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.convertToFormat(QImage::Format_RGB888).save(&buffer, "BMP");
    return bytes;
}

struct Entry {
    QString name;
    QByteArray bytes;
    // File type and permissions as in st_mode. The default is a regular file; the damaged archives
    // override it to pose as a link, pipe or device.
    mode_t mode = S_IFREG | 0644;
};

// Packs the entries in the given order and returns false if libzip refuses one. The sources point
// into the entries' byte arrays without copying them, and libzip reads them in zip_close(), so
// `entries` must stay alive and unchanged until then.
bool WriteZip(const QString& path, const std::vector<Entry>& entries) {
    int error = 0;
    zip_t* archive =
        zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    for (const Entry& entry : entries) {
        zip_source_t* source = zip_source_buffer(archive, entry.bytes.constData(),
                                                 zip_uint64_t(entry.bytes.size()), 0);
        const zip_int64_t index =
            zip_file_add(archive, entry.name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
        // The archive takes over the source only when the add succeeds, so here it is still ours
        // to free. zip_discard() then drops the archive without writing it. A repeated name also
        // ends here, as no overwrite flag is passed.
        if (index < 0) {
            zip_source_free(source);
            zip_discard(archive);
            return false;
        }
        // With the Unix system code, the upper 16 bits of the external attributes carry the mode.
        // A symlink, S_IFLNK | 0777 = 0xA1FF, becomes 0xA1FF0000.
        zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                         zip_uint32_t(entry.mode) << 16);
    }
    return zip_close(archive) == 0;
}

// One packaging of the same classic test skin. `withPledit` is false when the archive has no
// pledit.txt, and the test then expects the default skin's playlist colours.
struct Variant {
    const char* label;
    const char* suffix;  // of the archive's name
    bool withPledit = true;
};

// Both sides of a comparison are brought to RGB32, so the depth a file was stored in makes no
// difference. `folder` must end in a slash.
QImage Tavo(const QString& folder, const char* file) {
    return QImage(folder + QLatin1String(file)).convertToFormat(QImage::Format_RGB32);
}

// Every pixel of `w` x `h` at `from` of the classic picture equals the one
// at `to` of the Tavo bitmap.
::testing::AssertionResult SamePixels(const QImage& classic, QPoint from, const QImage& tavo,
                                      QPoint to, int w, int h) {
    // Stops at the first difference and reports its position within the cut, not within either
    // picture.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (classic.pixel(from + QPoint(x, y)) != tavo.pixel(to + QPoint(x, y)))
                return ::testing::AssertionFailure()
                       << "pixel " << x << "," << y << " of a " << w << "x" << h << " cut";
    return ::testing::AssertionSuccess();
}

// The plain TESTs below share this name but don't use the fixture. gtest registers the
// parameterised suite as Archives/ClassicSkinTest, so the two kinds don't clash.
class ClassicSkinTest : public ::testing::TestWithParam<Variant> {};

TEST_P(ClassicSkinTest, ShowsTheClassicPixelsAtTavosPlaces) {
    const Variant& variant = GetParam();
    QTemporaryDir dir;
    const QString wsz = testing::ClassicTestArchive(QLatin1String(variant.suffix));
    ASSERT_TRUE(QFile::exists(wsz)) << wsz.toStdString();
    const QString defaultSkin = testing::BundledSkinFolder(QStringLiteral("TavoClassic"));
    // The trailing slash is needed because Tavo() joins folder and file name without adding one.
    // The temporary directory takes the output with it when the test ends.
    const QString out = dir.filePath(QStringLiteral("converted/"));
    const ClassicConversion done = ConvertClassicSource(wsz, defaultSkin, out);
    ASSERT_TRUE(done.Done) << done.Error.toStdString();

    using testing::ClassicTestPicture;
    const QImage main = ClassicTestPicture("main.bmp");
    const QImage titlebar = ClassicTestPicture("titlebar.bmp");
    const QImage cbuttons = ClassicTestPicture("cbuttons.bmp");
    const QImage shufrep = ClassicTestPicture("shufrep.bmp");
    const QImage posbar = ClassicTestPicture("posbar.bmp");
    const QImage volume = ClassicTestPicture("volume.bmp");
    const QImage eqmain = ClassicTestPicture("eqmain.bmp");
    const QImage pledit = ClassicTestPicture("pledit.bmp");
    ASSERT_FALSE(main.isNull());
    using C = SkinCatalogue;

    EXPECT_TRUE(SamePixels(main, {0, 0}, Tavo(out, "main.bmp"), {0, 0}, 275, 116));
    EXPECT_TRUE(SamePixels(titlebar, {27, 0}, Tavo(out, "top.bmp"), {0, 0}, 275, 14));
    // Title bar buttons, released and pressed, by the catalogue's cuts.
    const QImage tavoTitle = Tavo(out, "titlebar.bmp");
    // Top left corners of the released and the pressed picture, in the order of TitleBarButtons.
    // The first three buttons have the pressed picture below the released one; the fourth has it
    // beside, at x = 9.
    const QPoint classicTitle[][2] = {
        {{0, 0}, {0, 9}}, {{9, 0}, {9, 9}}, {{18, 0}, {18, 9}}, {{0, 18}, {9, 18}}};
    for (size_t i = 0; i < C::TitleBarButtons.size(); ++i) {
        const ButtonCut& cut = C::TitleBarButtons[i];
        EXPECT_TRUE(SamePixels(titlebar, classicTitle[i][0], tavoTitle,
                               {cut.Normal.Left, cut.Normal.Top}, 9, 9))
            << cut.Name;
        EXPECT_TRUE(SamePixels(titlebar, classicTitle[i][1], tavoTitle,
                               {cut.Pressed.Left, cut.Pressed.Top}, 9, 9))
            << cut.Name;
    }
    // Transport buttons: released whole, pressed below the two rows it
    // shares with the released picture; the eject button.
    const QImage tavoButtons = Tavo(out, "cbuttons.bmp");
    // Left edges in the classic picture, in the order of TransportButtons; a button added to the
    // catalogue needs an entry here too.
    const int classicLeft[] = {0, 23, 46, 69, 92, 114};
    for (size_t i = 0; i < C::TransportButtons.size(); ++i) {
        const ButtonCut& cut = C::TransportButtons[i];
        // The eject button is recognised by name because its released picture is 16 rows high and
        // the others' are 18, which also moves the row where the pressed picture starts.
        const bool eject = cut.Name == C::OpenBtn.Name;
        const int rows = eject ? 16 : 18;
        EXPECT_TRUE(SamePixels(cbuttons, {classicLeft[i], 0}, tavoButtons,
                               {cut.Normal.Left, cut.Normal.Top}, cut.Width, rows))
            << cut.Name;
        const int shared = eject ? 0 : 2;
        // For an 18-row button the comparison starts at classic row 18 + 2 = 20 and two rows below
        // the top of the pressed cut, and covers two rows fewer. For eject it starts at row 16 and
        // covers the full height.
        EXPECT_TRUE(SamePixels(cbuttons, {classicLeft[i], (eject ? 16 : 18) + shared}, tavoButtons,
                               {cut.Pressed.Left, cut.Pressed.Top + shared}, cut.Width,
                               cut.Pressed.Height() - shared))
            << cut.Name;
    }
    // Repeat and shuffle, off and on.
    const QImage tavoShufrep = Tavo(out, "shufrep.bmp");
    // Both toggles are 28 x 15 and lie side by side, with the off picture at row 0 and the on
    // picture at row 30.
    const int classicToggleLeft[] = {0, 28};
    for (size_t i = 0; i < C::ToggleButtons.size(); ++i) {
        const ToggleCut& cut = C::ToggleButtons[i];
        EXPECT_TRUE(SamePixels(shufrep, {classicToggleLeft[i], 0}, tavoShufrep,
                               {cut.FlagOff.Left, cut.FlagOff.Top}, 28, 15));
        EXPECT_TRUE(SamePixels(shufrep, {classicToggleLeft[i], 30}, tavoShufrep,
                               {cut.FlagOn.Left, cut.FlagOn.Top}, 28, 15));
    }
    EXPECT_TRUE(SamePixels(posbar, {0, 0}, Tavo(out, "posbar1.bmp"), {0, 0}, 248, 10));
    EXPECT_TRUE(SamePixels(posbar, {248, 0}, Tavo(out, "posbar2.bmp"), {0, 0}, 29, 10));
    // The first thumb picture covers columns 248 to 276. Column 277 separates the two, so the
    // second starts at 278, not at 248 + 29.
    EXPECT_TRUE(SamePixels(posbar, {278, 0}, Tavo(out, "posbar3.bmp"), {0, 0}, 29, 10));
    EXPECT_TRUE(SamePixels(volume, {0, 0}, Tavo(out, "volume1.bmp"), {0, 0}, 68, 13));
    // The thumbs are 11 rows high and land at row 1 of their Tavo bitmaps, not row 0. The classic
    // picture has them side by side at row 422, with column 14 between them.
    EXPECT_TRUE(SamePixels(volume, {15, 422}, Tavo(out, "volume2.bmp"), {0, 1}, 14, 11));
    EXPECT_TRUE(SamePixels(volume, {0, 422}, Tavo(out, "volume3.bmp"), {0, 1}, 14, 11));
    // The equalizer: background, on/off button in its three states, slider.
    const QImage tavoEq = Tavo(out, "eqmain.bmp");
    EXPECT_TRUE(SamePixels(eqmain, {0, 0}, tavoEq, {0, 0}, 275, 116));
    // These cuts have the same coordinates in both pictures, so one rectangle serves as source and
    // target.
    for (const SkinRect& r :
         {C::EqOnOffButton.Normal, C::EqOnOffButton.EnterButton, C::EqOnOffButton.CheckButton,
          C::EqBand.Background, C::EqBand.Seek, C::EqBand.SeekMove})
        EXPECT_TRUE(
            SamePixels(eqmain, {r.Left, r.Top}, tavoEq, {r.Left, r.Top}, r.Width(), r.Height()));
    // The playlist: every frame piece and the scroll bar's thumb.
    const QImage tavoPledit = Tavo(out, "pledit.bmp");
    for (const FramePiece& piece : C::PlaylistFrame) {
        const SkinRect& r = piece.Source;
        // Columns from 276 on are left out of the comparison. A piece starting at 270 and 10 wide
        // would be compared over 276 - 270 = 6 columns.
        EXPECT_TRUE(SamePixels(pledit, {r.Left, r.Top}, tavoPledit, {r.Left, r.Top},
                               std::min(r.Width(), 276 - r.Left), r.Height()))
            << piece.Name;
    }
    EXPECT_TRUE(SamePixels(pledit, {52, 53}, Tavo(out, "scrollbar2.bmp"), {0, 0}, 8, 18));
    EXPECT_TRUE(SamePixels(pledit, {61, 53}, Tavo(out, "scrollbar3.bmp"), {0, 0}, 8, 18));

    // Colours from pledit.txt, or the default skin's rows without it.
    const QImage item = Tavo(out, "item.bmp");
    const QImage selected = Tavo(out, "itemselect.bmp");
    if (variant.withPledit) {
        // The same two colours reappear in skin.ini below: 0x10, 0x20, 0x30 is NormalBG=16,32,48
        // and 0x40, 0x50, 0xA0 is SelectedBG=64,80,160.
        EXPECT_EQ(item.pixel(5, 5), qRgb(0x10, 0x20, 0x30));
        EXPECT_EQ(selected.pixel(5, 5), qRgb(0x40, 0x50, 0xA0));
    } else {
        EXPECT_EQ(item, Tavo(defaultSkin, "item.bmp"));
        EXPECT_EQ(selected, Tavo(defaultSkin, "itemselect.bmp"));
    }
    // What the classic skin has no picture for comes from the default.
    EXPECT_EQ(Tavo(out, "song.bmp"), Tavo(defaultSkin, "song.bmp"));
    QFile ini(out + QStringLiteral("skin.ini"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray iniText = ini.readAll();
    EXPECT_TRUE(iniText.contains("SkinName=TavoTestClassic"));
    // The search is for exact text, so the order of the keys and the bare \n line ends matter as
    // well as the numbers.
    EXPECT_TRUE(iniText.contains("[SpectrumAnalyz]\nPenColor=20,102,7\nPeakColor=230,123,7"));
    EXPECT_TRUE(iniText.contains("[OcilloscopeAnalyz]\nPenColor=180,118,7"));
    // Comparing with `withPledit` checks both directions: the section must be there when the
    // archive has pledit.txt and must not appear with these values when it hasn't.
    EXPECT_EQ(iniText.contains("[PlayList]\nNormalText=0,255,0\nCurrentText=255,255,255\n"
                               "NormalBG=16,32,48\nSelectedBG=64,80,160\n"),
              variant.withPledit)
        << iniText.constData();
}

// The labels become part of the test names, which gtest limits to letters, digits and underscores.
// That is why they are kept apart from the suffixes with their hyphens.
INSTANTIATE_TEST_SUITE_P(Archives, ClassicSkinTest,
                         ::testing::Values(Variant{"plain", ""}, Variant{"backslash", "-backslash"},
                                           Variant{"subfolder", "-subfolder"},
                                           Variant{"uppercase", "-uppercase"},
                                           Variant{"rle8", "-rle8"},
                                           Variant{"no_eq_ex", "-no-eq-ex"},
                                           Variant{"no_pledit_txt", "-no-pledit-txt", false}),
                         [](const auto& info) { return std::string(info.param.label); });

// A picture smaller than the classic one keeps the default's pixels beyond it.
TEST(ClassicSkinTest, FillsWhatAnUndersizedPictureLacksFromTheDefault) {
    QTemporaryDir dir;
    QImage small(100, 50, QImage::Format_RGB32);
    small.fill(qRgb(1, 2, 3));
    const QString wsz = dir.filePath(QStringLiteral("small.wsz"));
    ASSERT_TRUE(WriteZip(wsz, {{QStringLiteral("main.bmp"), Bmp24(small)}}));
    const QString defaultSkin = testing::BundledSkinFolder(QStringLiteral("TavoClassic"));
    const QString out = dir.filePath(QStringLiteral("out/"));
    ASSERT_TRUE(ConvertClassicSource(wsz, defaultSkin, out).Done);
    const QImage main = Tavo(out, "main.bmp");
    const QImage base = Tavo(defaultSkin, "main.bmp");
    // The small picture covers columns 0 to 99 and rows 0 to 49. The three points are its last
    // pixel, the first column to its right and the first row below it.
    EXPECT_EQ(main.pixel(99, 49), qRgb(1, 2, 3));
    EXPECT_EQ(main.pixel(100, 10), base.pixel(100, 10));
    EXPECT_EQ(main.pixel(10, 50), base.pixel(10, 50));
    // The archive has no cbuttons.bmp at all, so the whole bitmap must be the default's.
    EXPECT_EQ(Tavo(out, "cbuttons.bmp"), Tavo(defaultSkin, "cbuttons.bmp"));
}

// `make` writes the archive to the given path and returns whether that worked, so a failed setup
// isn't taken for a refusal. Empty `limits` leave the reader's defaults in place.
struct DamagedCase {
    const char* label;
    std::function<bool(const QString& path)> make;
    ClassicArchiveLimits limits;
};

// A valid picture of the classic size, so that an archive holding it is refused for its other
// defect and not for its main.bmp.
QByteArray SomeBmp() {
    QImage image(275, 116, QImage::Format_RGB32);
    image.fill(Qt::red);
    return Bmp24(image);
}

class DamagedArchiveTest : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedArchiveTest, IsRefusedWithAReason) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("damaged.wsz"));
    ASSERT_TRUE(GetParam().make(path));
    const ClassicRead read = ReadClassicArchive(path, GetParam().limits);
    EXPECT_FALSE(read.Files.has_value());
    EXPECT_FALSE(read.Error.isEmpty());
}

// An empty array still creates the file: writing nothing returns 0, which equals its size.
bool Raw(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Lowers two of the limits and leaves the rest at their defaults.
ClassicArchiveLimits Small(int entries, qint64 entryBytes) {
    ClassicArchiveLimits limits;
    limits.MaxEntries = entries;
    limits.MaxEntryBytes = entryBytes;
    return limits;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedArchiveTest,
    ::testing::Values(
        DamagedCase{"empty_file", [](const QString& p) { return Raw(p, {}); }, {}},
        DamagedCase{
            "not_a_zip", [](const QString& p) { return Raw(p, "BM not a zip at all"); }, {}},
        DamagedCase{"truncated_zip",
                    [](const QString& p) {
                        if (!WriteZip(p, {{QStringLiteral("main.bmp"), SomeBmp()}}))
                            return false;
                        QFile f(p);
                        // A zip's directory of entries is at the end of the file, so cutting off
                        // the second half removes it.
                        return f.resize(f.size() / 2);
                    },
                    {}},
        DamagedCase{"parent_path",
                    [](const QString& p) {
                        return WriteZip(p, {{QStringLiteral("../main.bmp"), SomeBmp()}});
                    },
                    {}},
        DamagedCase{"backslash_parent_path",
                    [](const QString& p) {
                        // Read with backslashes as separators, this goes down one folder and up
                        // two, ending above the target. Taken literally on Unix it would be one
                        // harmless-looking file name, so the reader has to convert separators
                        // before it looks for "..".
                        return WriteZip(p, {{QStringLiteral("skin\\..\\..\\main.bmp"), SomeBmp()}});
                    },
                    {}},
        DamagedCase{"absolute_path",
                    [](const QString& p) {
                        return WriteZip(p, {{QStringLiteral("/tmp/main.bmp"), SomeBmp()}});
                    },
                    {}},
        DamagedCase{
            "symlink_entry",
            [](const QString& p) {
                // Unix zips store a link's target as the entry's data. The name is an ordinary
                // one; the mode is what marks the entry as a link.
                return WriteZip(p, {{QStringLiteral("main.bmp"), "/etc/passwd", S_IFLNK | 0777}});
            },
            {}},
        DamagedCase{"fifo_entry",
                    [](const QString& p) {
                        // The main picture is fine here and in the device case. One special entry
                        // must be enough to refuse the whole archive.
                        return WriteZip(p, {{QStringLiteral("main.bmp"), SomeBmp()},
                                            {QStringLiteral("pipe"), {}, S_IFIFO | 0644}});
                    },
                    {}},
        DamagedCase{"device_entry",
                    [](const QString& p) {
                        return WriteZip(p, {{QStringLiteral("main.bmp"), SomeBmp()},
                                            {QStringLiteral("disk"), {}, S_IFBLK | 0644}});
                    },
                    {}},
        DamagedCase{"no_main_bmp",
                    [](const QString& p) {
                        return WriteZip(p, {{QStringLiteral("readme.txt"), "hello"}});
                    },
                    {}},
        DamagedCase{"too_many_entries",
                    [](const QString& p) {
                        std::vector<Entry> entries;
                        for (int i = 0; i < 20; ++i)
                            entries.push_back({QStringLiteral("f%1.txt").arg(i), "x"});
                        // With the 20 text files this makes 21 entries against a limit of 16. The
                        // 4 MiB size limit is far above the bitmap, so the count alone is at
                        // issue.
                        entries.push_back({QStringLiteral("main.bmp"), SomeBmp()});
                        return WriteZip(p, entries);
                    },
                    Small(16, 4 << 20)},
        DamagedCase{
            "zip_bomb",
            [](const QString& p) {
                // 2 MiB of zeros pack down to a small fraction of that, but unpack to twice the 1
                // MiB limit. A check of the packed size would let them through.
                return WriteZip(p, {{QStringLiteral("main.bmp"), QByteArray(2 << 20, '\0')}});
            },
            Small(512, 1 << 20)}),
    [](const auto& info) { return std::string(info.param.label); });

// A .wsz whose main.bmp is no bitmap reads, but does not convert.
TEST(ClassicSkinTest, RefusesAnArchiveWhoseMainPictureIsNoBitmap) {
    QTemporaryDir dir;
    const QString wsz = dir.filePath(QStringLiteral("bad.wsz"));
    // The data starts with the BMP signature but has no valid header after it, so looking at the
    // first two bytes isn't enough to reject it.
    ASSERT_TRUE(WriteZip(wsz, {{QStringLiteral("main.bmp"), "BM garbage"}}));
    const ClassicConversion done = ConvertClassicSource(
        wsz, testing::BundledSkinFolder(QStringLiteral("TavoClassic")), dir.filePath("out/"));
    EXPECT_FALSE(done.Done);
}

// A folder of classic bitmaps converts like an archive.
TEST(ClassicSkinTest, ConvertsAFolderOfClassicBitmaps) {
    QTemporaryDir dir;
    const QString folder = testing::ClassicTestSkins() + QStringLiteral("TavoTestClassic");
    EXPECT_TRUE(IsClassicFolder(folder));
    // A Tavo skin folder has a main.bmp too, so the presence of that file can't be what tells a
    // classic folder apart.
    EXPECT_FALSE(IsClassicFolder(testing::BundledSkinFolder(QStringLiteral("TavoClassic"))));
    const QString out = dir.filePath(QStringLiteral("out/"));
    ASSERT_TRUE(
        ConvertClassicSource(folder, testing::BundledSkinFolder(QStringLiteral("TavoClassic")), out)
            .Done);
    EXPECT_TRUE(SamePixels(testing::ClassicTestPicture("main.bmp"), {0, 0}, Tavo(out, "main.bmp"),
                           {0, 0}, 275, 116));
}

// A palette picture of `colours` colours in stripes, the size of main.bmp.
QImage Stripes(int colours) {
    QImage image(275, 116, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // The index moves on by one every 5 columns and every 3 rows. At 275 x 116 its highest
            // value before the remainder is 54 + 38 = 92, so 200 colours give 93 different ones.
            const int i = (x / 5 + y / 3) % colours;
            // The green value goes below zero from i = 37 on, and qRgb() keeps its low byte: 255 -
            // 259 = -4 becomes 252. Blue alone keeps colours distinct, since 53 is odd and its
            // multiples don't repeat modulo 256 for i below 256.
            image.setPixel(x, y, qRgb(i * 255 / colours, 255 - i * 7, (i * 53) % 256));
        }
    return image;
}

// BMP numbers are little-endian, so the low byte goes first: 275 = 0x0113 is written as 13 01.
void Put16(QByteArray& b, int v) {
    b.append(char(v & 0xff)).append(char((v >> 8) & 0xff));
}

void Put32(QByteArray& b, qint64 v) {
    Put16(b, int(v & 0xffff));
    Put16(b, int((v >> 16) & 0xffff));
}

// A palette BMP of `bits` (1, 4 or 8) per pixel of `image`, its indices as
// Stripes() made them, with `compression` 0 (none) or 2 (RLE4).
QByteArray PaletteBmp(const QImage& image, int colours, int bits, int compression) {
    std::vector<QRgb> palette;
    std::map<QRgb, int> indices;
    // Colours are numbered in the order they first appear, from the top left. emplace() leaves a
    // known colour's number alone, and the palette grows only when the colour was new.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (indices.emplace(image.pixel(x, y), int(palette.size())).second)
                palette.push_back(image.pixel(x, y));
    QByteArray data;
    // A positive height in the header means that rows are stored from the bottom up.
    for (int y = image.height() - 1; y >= 0; --y) {
        if (compression == 2) {
            int x = 0;
            while (x < image.width()) {
                const int index = indices[image.pixel(x, y)];
                int run = 1;
                // A run ends where the colour changes, at the row's end or at 255, the most its
                // count byte can hold.
                while (x + run < image.width() && run < 255 &&
                       indices[image.pixel(x + run, y)] == index)
                    ++run;
                // RLE4 alternates between the two halves of the second byte, so both hold the
                // index: five pixels of index 3 are 05 33.
                data.append(char(run)).append(char(index << 4 | index));
                x += run;
            }
            // A pair of zeros ends the row. Encoded rows aren't padded to four bytes, which is why
            // this path skips the code below.
            data.append(char(0)).append(char(0));
            continue;
        }
        QByteArray row;
        int bitsUsed = 0;
        int current = 0;
        for (int x = 0; x < image.width(); ++x) {
            // The leftmost pixel ends up in the highest bits: at 4 bits, indices 1 and 2 make
            // 0x12. The depths 1, 4 and 8 divide 8, so `bitsUsed` reaches exactly 8.
            current = current << bits | indices[image.pixel(x, y)];
            bitsUsed += bits;
            if (bitsUsed == 8) {
                row.append(char(current));
                bitsUsed = current = 0;
            }
        }
        // A part-filled last byte is shifted up so that its pixels stay in the high bits. At 1
        // bit, 275 pixels fill 34 bytes and leave 3 bits, shifted by 5; the 35 bytes are then
        // padded to 36.
        if (bitsUsed)
            row.append(char(current << (8 - bitsUsed)));
        while (row.size() % 4)
            row.append(char(0));
        data += row;
    }
    // Zero and one mark the end of an RLE bitmap.
    if (compression == 2)
        data.append(char(0)).append(char(1));
    QByteArray bmp("BM");
    // File header, info header and four bytes per palette entry, which is also the offset of the
    // pixel data: 14 + 40 + 64 = 118 for 16 colours.
    const int headers = 14 + 40 + colours * 4;
    Put32(bmp, headers + data.size());
    Put32(bmp, 0);
    Put32(bmp, headers);
    Put32(bmp, 40);
    Put32(bmp, image.width());
    Put32(bmp, image.height());
    Put16(bmp, 1);
    Put16(bmp, bits);
    Put32(bmp, compression);
    Put32(bmp, data.size());
    Put32(bmp, 2835);
    Put32(bmp, 2835);
    Put32(bmp, colours);
    Put32(bmp, 0);
    for (int i = 0; i < colours; ++i) {
        // The table has to have the `colours` entries the header announces, even if the picture
        // uses fewer. With 200 colours, entries 93 to 199 are black fillers.
        const QRgb c = size_t(i) < palette.size() ? palette[size_t(i)] : 0;
        bmp.append(char(qBlue(c))).append(char(qGreen(c))).append(char(qRed(c))).append(char(0));
    }
    return bmp + data;
}

// `colours` is the length of the palette and must not exceed what `bits` can index, 2 at 1 bit or
// 16 at 4 bits.
struct DepthCase {
    const char* label;
    int colours;
    int bits;
    int compression;
};

class BitmapDepthTest : public ::testing::TestWithParam<DepthCase> {};

TEST_P(BitmapDepthTest, ConvertsTheClassicPictureExactly) {
    const DepthCase& c = GetParam();
    const QImage picture = Stripes(c.colours);
    QTemporaryDir dir;
    const QString wsz = dir.filePath(QStringLiteral("depth.wsz"));
    ASSERT_TRUE(WriteZip(wsz, {{QStringLiteral("main.bmp"),
                                PaletteBmp(picture, c.colours, c.bits, c.compression)}}));
    const QString out = dir.filePath(QStringLiteral("out/"));
    const ClassicConversion done =
        ConvertClassicSource(wsz, testing::BundledSkinFolder(QStringLiteral("TavoClassic")), out);
    ASSERT_TRUE(done.Done) << done.Error.toStdString();
    EXPECT_TRUE(SamePixels(picture, {0, 0}, Tavo(out, "main.bmp"), {0, 0}, 275, 116));
}

// The 8-bit case has a palette of 200 entries instead of the full 256, so a reader that assumes a
// full table would take pixel data for colours.
INSTANTIATE_TEST_SUITE_P(Depths, BitmapDepthTest,
                         ::testing::Values(DepthCase{"bits1", 2, 1, 0},
                                           DepthCase{"bits4", 16, 4, 0},
                                           DepthCase{"bits4_rle4", 16, 4, 2},
                                           DepthCase{"bits8", 200, 8, 0}),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace tavo::skins
