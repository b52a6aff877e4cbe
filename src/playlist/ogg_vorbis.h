#pragma once
// Reader of the stream parameters and comments of an Ogg Vorbis file: the
// identification header on the first page, the comment header on the second
// and the granule position of the last page. Audio is not decoded and page
// checksums are not verified.

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace tavo::playlist {

class ByteReader;

class TOggVorbis {
  public:
    TOggVorbis() = default;

    // Sets every result to 0 or empty.
    void ResetData();

    // True when the data starts (after an optional ID3v2 tag) with an Ogg page
    // carrying a Vorbis identification header; all results are set then.
    // False, with all results reset, otherwise and when the file cannot be
    // opened or read. Callers test Valid() after a successful read.
    bool ReadFromFile(const QString& fileName);
    bool ReadFromBuffer(const QByteArray& bytes);

    // Decodes UTF-8 up to the first broken or unfinished sequence.
    static QString Utf8ToWide(const QByteArray& bytes);

    // Play time in seconds: from the sample count, or estimated from the file
    // size and the nominal bit rate when there is none.
    double Duration() const;
    // Average bit rate in kbit/s, 0 when the duration is unknown.
    uint16_t BitRate() const;
    // Mono or stereo with a sample rate, a duration above 0.1 s and a bit rate.
    bool Valid() const;

    int64_t FileSize = 0;
    uint8_t ChannelModeID = 0;    // channels from the identification header
    uint16_t SampleRate = 0;      // low 16 bits of the header's rate (96000 gives 30464)
    uint16_t BitRateNominal = 0;  // kbit/s, ties to even
    int32_t Samples = 0;          // low 32 bits of the last page's granule position
    int32_t ID3v2Size = 0;        // bytes of an ID3v2 tag before the Ogg data
    QString Title;
    QString Artist;  // ARTIST, or PERFORMER when ARTIST is empty
    QString Album;
    uint16_t Track = 0;  // TRACKNUMBER, low 8 bits
    QString Date;
    QString Genre;
    QString Comment;  // COMMENT, or DESCRIPTION when COMMENT is empty
    QString Vendor;

  private:
    bool Read(ByteReader& file);
};

}  // namespace tavo::playlist
