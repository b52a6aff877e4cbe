/*
 * Generates a synthetic classic skin whose pixel colours follow from file and position, and writes
 * it as a folder of loose files and as seven .wsz zip archives that differ in entry names, bitmap
 * compression or the files they hold. Write walks a table of variants; for each, Entries draws the
 * pictures through Picture, encodes them in memory and renames them, and WriteZip stores the
 * result. The first failure goes to stderr and ends the run, leaving what was already written.
 */
#include "classic_skin_writer.h"

#include <zip.h>

#include <sys/stat.h>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <cstdio>
#include <functional>
#include <map>
#include <vector>

namespace tavo::skingen {

namespace {

struct ClassicPicture {
    const char* name;
    int width, height;
};
// The sizes of the classic bitmaps; some a little larger than the layout
// uses, as real skins often are.
constexpr ClassicPicture kPictures[] = {
    {"main.bmp", 275, 116},   {"titlebar.bmp", 344, 87}, {"cbuttons.bmp", 136, 36},
    {"shufrep.bmp", 92, 85},  {"posbar.bmp", 307, 10},   {"volume.bmp", 68, 433},
    {"eqmain.bmp", 275, 315}, {"pledit.bmp", 280, 186},  {"eq_ex.bmp", 275, 82},
};

const QByteArray kPledit =
    "[Text]\r\nNormal=#00FF00\r\nCurrent=#FFFFFF\r\nNormalBG=#102030\r\n"
    "SelectedBG=#4050A0\r\nFont=Arial\r\n";

// Colour i is (10 i, 100 + i, 7).
QByteArray VisColor() {
    QByteArray text;
    // The last line, for i = 23, reads "230,123,7, // 23".
    for (int i = 0; i < 24; ++i)
        text += QByteArray::number(i * 10) + "," + QByteArray::number(100 + i) + ",7, // " +
                QByteArray::number(i) + "\r\n";
    return text;
}

// A colour of a 256-entry palette per file and pixel: a cut taken from a
// wrong place or file shows.
QRgb ArtColour(int file, int x, int y) {
    // The colour depends on index and file alone, so one picture has at most 256 colours, which
    // BmpRle8 relies on. For file 1 at x = 2, y = 3 the index is 14 + 39 + 31 = 84, giving red 84,
    // green (252 + 40) % 256 = 36 and blue 171.
    const int index = (x * 7 + y * 13 + file * 31) % 256;
    return qRgb(index, (index * 3 + file * 40) % 256, (255 - index) % 256);
}

QByteArray Bmp24(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.convertToFormat(QImage::Format_RGB888).save(&buffer, "BMP");
    return bytes;
}

void Put16(QByteArray& b, int v) {
    b.append(char(v & 0xff)).append(char((v >> 8) & 0xff));
}

void Put32(QByteArray& b, qint64 v) {
    // Low half first, so the bytes come out little-endian as BMP headers need: 1078 becomes 36 04
    // 00 00 in hex.
    Put16(b, int(v & 0xffff));
    Put16(b, int((v >> 16) & 0xffff));
}

// An 8-bit BMP compressed with RLE8 (encoded runs only), bottom row first.
QByteArray BmpRle8(const QImage& image) {
    // Colours get their index in the order they are first met. An index is stored in one byte, so
    // the image must not hold more than 256 colours.
    std::vector<QRgb> palette;
    std::map<QRgb, int> indices;
    QByteArray data;
    for (int y = image.height() - 1; y >= 0; --y) {
        int x = 0;
        while (x < image.width()) {
            const QRgb colour = image.pixel(x, y);
            const auto [at, added] = indices.emplace(colour, int(palette.size()));
            if (added)
                palette.push_back(colour);
            // The run length is one byte, hence the cap at 255. Neighbouring pixels from Picture
            // differ, so there each run is 1 long and a 275-pixel row takes 2 * 275 + 2 = 552
            // bytes.
            int run = 1;
            while (x + run < image.width() && run < 255 && image.pixel(x + run, y) == colour)
                ++run;
            data.append(char(run)).append(char(at->second));
            x += run;
        }
        data.append(char(0)).append(char(0));  // end of line
    }
    data.append(char(0)).append(char(1));  // end of bitmap
    QByteArray bmp("BM");
    // Two headers and a full palette make 1078 bytes, which is also the offset of the pixel data.
    const int headers = 14 + 40 + 256 * 4;
    Put32(bmp, headers + data.size());
    Put32(bmp, 0);
    Put32(bmp, headers);
    Put32(bmp, 40);
    Put32(bmp, image.width());
    // A positive height means bottom-up rows, matching the loop above.
    Put32(bmp, image.height());
    Put16(bmp, 1);
    Put16(bmp, 8);
    Put32(bmp, 1);  // BI_RLE8
    Put32(bmp, data.size());
    Put32(bmp, 2835);
    Put32(bmp, 2835);
    Put32(bmp, 256);
    Put32(bmp, 0);
    for (int i = 0; i < 256; ++i) {
        // Slots without a colour are filled with black, so the palette keeps the length counted in
        // the headers.
        const QRgb c = size_t(i) < palette.size() ? palette[size_t(i)] : 0;
        bmp.append(char(qBlue(c))).append(char(qGreen(c))).append(char(qRed(c))).append(char(0));
    }
    return bmp + data;
}

struct Entry {
    QString name;
    QByteArray bytes;
};

bool WriteZip(const QString& path, const std::vector<Entry>& entries) {
    // ZIP_CREATE opens an existing archive instead of replacing it, so adding the same names to a
    // leftover file would fail.
    QFile::remove(path);
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE, &error);
    if (!archive)
        return false;
    for (const Entry& entry : entries) {
        // The final 0 leaves the buffer with `entries`, and libzip may read it as late as
        // zip_close, so the entries must outlive that call.
        zip_source_t* source = zip_source_buffer(archive, entry.bytes.constData(),
                                                 zip_uint64_t(entry.bytes.size()), 0);
        const zip_int64_t index =
            zip_file_add(archive, entry.name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
        // The archive takes over a source only when the add succeeds, so here it must still be
        // freed.
        if (index < 0) {
            zip_source_free(source);
            zip_discard(archive);
            return false;
        }
        // The upper 16 bits carry the Unix mode: a regular file, rw-r--r--.
        zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                         zip_uint32_t(S_IFREG | 0644) << 16);
    }
    return zip_close(archive) == 0;
}

// `name` maps a plain file name to the one stored in the zip; `suffix` goes into the archive's own
// name.
struct Variant {
    const char* suffix;
    std::function<QString(const QString&)> name;
    bool rle;
    bool withEqEx;
    bool withPledit;
};

std::vector<Entry> Entries(const Variant& v) {
    std::vector<Entry> entries;
    for (const ClassicPicture& p : kPictures) {
        const QString name = QLatin1String(p.name);
        if (!v.withEqEx && name == QLatin1String("eq_ex.bmp"))
            continue;
        // Looked up by the plain name, because Picture would not find a renamed one.
        const QImage picture = ClassicSkinWriter::Picture(name);
        entries.push_back({v.name(name), v.rle ? BmpRle8(picture) : Bmp24(picture)});
    }
    if (v.withPledit)
        entries.push_back({v.name(QStringLiteral("pledit.txt")), kPledit});
    entries.push_back({v.name(QStringLiteral("viscolor.txt")), VisColor()});
    entries.push_back({v.name(QStringLiteral("readme.txt")), "Tavo's own classic test skin.\n"});
    return entries;
}

bool WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // A short write counts as a failure too.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace

QImage ClassicSkinWriter::Picture(const QString& name) {
    // The position in kPictures also feeds ArtColour, so reordering the table recolours the
    // pictures. An unknown name yields a null image.
    for (size_t file = 0; file < std::size(kPictures); ++file) {
        const ClassicPicture& p = kPictures[file];
        if (name != QLatin1String(p.name))
            continue;
        QImage image(p.width, p.height, QImage::Format_RGB32);
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x)
                image.setPixel(x, y, ArtColour(int(file), x, y));
        return image;
    }
    return {};
}

bool ClassicSkinWriter::Write(const QString& folder) {
    const auto plain = [](const QString& n) { return n; };
    const Variant variants[] = {
        {"", plain, false, true, true},
        {"-backslash", [](const QString& n) { return QStringLiteral("Skin\\") + n; }, false, true,
         true},
        {"-subfolder", [](const QString& n) { return QStringLiteral("My Skin/") + n; }, false, true,
         true},
        {"-uppercase", [](const QString& n) { return n.toUpper(); }, false, true, true},
        {"-rle8", plain, true, true, true},
        {"-no-eq-ex", plain, false, false, true},
        {"-no-pledit-txt", plain, false, true, false},
    };
    const QString bitmaps = folder + QStringLiteral("/TavoTestClassic");
    if (!QDir().mkpath(bitmaps)) {
        std::fprintf(stderr, "skingen: cannot create %s\n", qPrintable(bitmaps));
        return false;
    }
    // The first variant must keep plain names: a prefix such as "My Skin/" would point into a
    // folder that is not created here.
    for (const Entry& entry : Entries(variants[0])) {
        if (!WriteBytes(bitmaps + u'/' + entry.name, entry.bytes)) {
            std::fprintf(stderr, "skingen: cannot write %s\n", qPrintable(entry.name));
            return false;
        }
    }
    for (const Variant& variant : variants) {
        const QString path =
            folder + QStringLiteral("/TavoTestClassic") + QLatin1String(variant.suffix) + ".wsz";
        if (!WriteZip(path, Entries(variant))) {
            std::fprintf(stderr, "skingen: cannot write %s\n", qPrintable(path));
            return false;
        }
    }
    return true;
}

}  // namespace tavo::skingen
