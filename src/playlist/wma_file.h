#pragma once
// Reader of the header of an ASF file (the container of WMA audio): the audio
// parameters from the file and stream properties objects, checked for
// plausibility, and the texts of the content description objects.

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace tavo::playlist {

class ByteReader;

class TWMAfile {
  public:
    TWMAfile() = default;

    // Sets every result to false, 0 or empty.
    void ResetData();

    // False when the file cannot be opened or its header is damaged (a read
    // runs past the end of the file or of its object); true otherwise, also
    // for data that is not ASF at all. The results are taken over only when
    // the audio parameters pass the plausibility test, which Valid tells.
    bool ReadFromFile(const QString& fileName);
    bool ReadFromBuffer(const QByteArray& bytes);

    bool Valid = false;
    int64_t FileSize = 0;
    uint8_t ChannelModeID = 0;  // 1 mono, 2 stereo
    int32_t SampleRate = 0;     // Hz
    double Duration = 0;        // seconds, from the file size and the maximum bit rate
    int32_t BitRate = 0;        // kbit/s, from the average byte rate
    QString Title;
    QString Artist;
    QString Album;
    int32_t Track = 0;
    QString Year;
    QString Genre;
    QString Comment;

  private:
    bool Read(ByteReader& file);
};

}  // namespace tavo::playlist
