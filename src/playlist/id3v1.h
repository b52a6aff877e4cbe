#pragma once
// Reader of the 128-byte ID3v1 / ID3v1.1 tag at the end of an MP3 file.

#include <QString>
#include <array>
#include <cstdint>

namespace tavo::playlist {

// Names of the genre codes 0 ... 147 (the ID3v1 list with the Winamp
// extensions). Codes 148 ... 254 have no name; 255 means no genre.
constexpr int kGenreCount = 148;
extern const std::array<const char*, kGenreCount> GenreName;

class TID3v1 {
  public:
    TID3v1() { ResetData(); }

    void ResetData();
    // True when the last 128 bytes could be read, tag or not; Exists then
    // tells whether they hold a tag. False (all fields reset) when the file
    // cannot be read or is shorter than 128 bytes.
    bool ReadFromFile(const QString& fileName);

    bool Exists = false;
    uint8_t VersionID = 1;  // 1 = ID3v1.0, 2 = ID3v1.1
    QString Title;          // the texts decode from Windows-1251
    QString Artist;
    QString Album;
    QString Year;
    QString Comment;
    uint8_t Track = 0;  // only ID3v1.1 carries one
    uint8_t GenreID = 255;

    static constexpr int kTagSize = 128;
    using TagBlock = std::array<uint8_t, kTagSize>;
    // 2 (ID3v1.1) when byte 125 is 0 and byte 126 is not, or byte 125 is a
    // space and byte 126 is not; 1 otherwise.
    static uint8_t GetTagVersion(const TagBlock& block);
};

}  // namespace tavo::playlist
