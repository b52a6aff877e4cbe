#pragma once
// Audio files for tests, made at test time by the ffmpeg command-line tool in
// the build tree (never committed).

#include <string>

namespace tavo::testing {

// The folder that holds generated fixtures; created on first use.
std::string FixtureDir();

// Runs `ffmpeg -nostdin -loglevel error -y <args>`; true on exit status 0.
bool RunFfmpeg(const std::string& args);

// Makes (once per run) FixtureDir()/name: a sine of `freq` Hz and `amplitude`
// (0 ... 1) lasting `seconds`, encoded by the codec that suits the name's
// extension (.mp3 .mp2 .wav .ogg .oga .wma .mp4 .m4a .aac .flac .opus .wv .tta
// .aif .aiff, and .mpc through mpcenc), in any letter case. Where an extension
// holds several codecs a word in the name picks one: "-opus" or "-flac" in
// Ogg, "-alac" in MP4, "-u8", "-s24", "-s32", "-f32" or "-f64" in WAV. `extra` is passed to
// ffmpeg before the output name (for example "-ac 1 -ar 22050" or
// "-metadata title=Song"). Returns the full path, or "" when ffmpeg failed.
std::string MakeTone(const std::string& name, double seconds, double freq = 1000,
                     double amplitude = 0.5, const std::string& extra = "");

// Like MakeTone, but a sweep from 200 Hz rising by 300 Hz per second, whose
// every stretch differs from the others (for checking where a seek landed).
std::string MakeChirp(const std::string& name, double seconds, const std::string& extra = "");

// Writes raw bytes to FixtureDir()/name and returns the full path.
std::string WriteBytes(const std::string& name, const std::string& bytes);

// Quotes a path for the shell.
std::string ShellQuote(const std::string& text);

}  // namespace tavo::testing
