// Reading titles over a mixed library: MP3 with ID3v1 and ID3v2 or ID3v2
// alone, FLAC, M4A, Opus, Ogg Vorbis, WMA and WAV, all tagged.
//
// mixed_titles_to_parts_readers_ratio is the cost of a title per file of the
// whole library (the own readers first, TagLib where they find nothing) over
// the cost per file of the first readers alone (ID3v1, the Ogg comment
// header, the ASF header) on the files of the same library that they read.

#include <QString>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "playlist/file_name_parts.h"
#include "playlist/id3v1.h"
#include "playlist/ogg_vorbis.h"
#include "playlist/track_list.h"
#include "playlist/wma_file.h"
#include "support/audio_fixtures.h"

namespace fs = std::filesystem;
using namespace tavo;

namespace {

constexpr int kCopies = 100;  // of each kind

struct Kind {
    const char* name;
    const char* extra;
};

const char* const kTags =
    "-metadata title=Song -metadata artist=Band -metadata album=Record -metadata track=3";

const Kind kKinds[] = {
    {"both-tags.mp3", "-write_id3v1 1"},
    {"id3v2.mp3", "-write_id3v1 0"},
    {"comment.flac", ""},
    {"atoms.m4a", ""},
    {"comment.opus", ""},
    {"comment.ogg", ""},
    {"header.wma", ""},
    {"info.wav", ""},
};

std::vector<QString> MakeLibrary() {
    const fs::path dir = fs::path(testing::FixtureDir()) / "bench-titles";
    fs::create_directories(dir);
    std::vector<QString> files;
    for (int i = 0; i < kCopies; ++i) {
        for (const Kind& kind : kKinds) {
            const std::string source =
                testing::MakeTone(std::string("bench-titles-") + kind.name, 1.0, 440, 0.5,
                                  std::string(kind.extra) + " " + kTags);
            if (source.empty()) {
                std::fprintf(stderr, "ffmpeg could not make %s\n", kind.name);
                std::exit(1);
            }
            const fs::path copy = dir / (std::to_string(i) + "-" + kind.name);
            if (!fs::exists(copy))
                fs::copy_file(source, copy);
            files.push_back(QString::fromStdString(copy.string()));
        }
    }
    return files;
}

double Seconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double BestSeconds(int runs, const std::function<void()>& work) {
    double best = Seconds(work);
    for (int i = 1; i < runs; ++i)
        best = std::min(best, Seconds(work));
    return best;
}

// What the first readers alone do for a file; false when none reads it.
bool FirstReaders(const QString& file, int& named) {
    const QString ext = playlist::FileExt(file);
    if (playlist::ExtIs(ext, ".mp3")) {
        playlist::TID3v1 tag;
        named += tag.ReadFromFile(file) && tag.Exists ? 1 : 0;
    } else if (playlist::ExtIs(ext, ".ogg")) {
        playlist::TOggVorbis tag;
        named += tag.ReadFromFile(file) && tag.Valid() ? 1 : 0;
    } else if (playlist::ExtIs(ext, ".wma")) {
        playlist::TWMAfile tag;
        named += tag.ReadFromFile(file) && tag.Valid ? 1 : 0;
    } else {
        return false;
    }
    return true;
}

}  // namespace

int main() {
    setenv("TAVO_BUILD_DIR", TAVO_BUILD_DIR, 0);
    const std::vector<QString> files = MakeLibrary();

    int titled = 0;
    const auto allTitles = [&] {
        titled = 0;
        for (const QString& file : files)
            titled += playlist::GetTrackTitle(file).startsWith(QStringLiteral("Band - ")) ? 1 : 0;
    };
    int firstRead = 0;
    int firstNamed = 0;
    const auto firstReaders = [&] {
        firstRead = 0;
        firstNamed = 0;
        for (const QString& file : files)
            firstRead += FirstReaders(file, firstNamed) ? 1 : 0;
    };
    allTitles();  // warm the file cache
    firstReaders();
    const double titleSeconds = BestSeconds(5, allTitles);
    const double firstSeconds = BestSeconds(5, firstReaders);
    if (titled != int(files.size()))
        std::fprintf(stderr, "warning: %d of %zu files titled from their tags\n", titled,
                     files.size());

    const double perTitle = titleSeconds / double(files.size());
    const double perFirstRead = firstSeconds / double(firstRead);
    std::printf("mixed_titles_files_per_s: %.1f\n", double(files.size()) / titleSeconds);
    std::printf("mixed_titles_to_parts_readers_ratio: %.3f\n", perTitle / perFirstRead);
    return 0;
}
