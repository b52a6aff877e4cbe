/*
 * Produces audio files on disk for tests by running command-line encoders through the shell, and
 * hands back their paths. MakeTone and MakeChirp only build a formula for the signal;
 * MakeFromExpression has ffmpeg render it with the options CodecFor derives from the file name,
 * then moves the finished file into FixtureDir(). A file already there under that name is returned
 * as it is. WriteBytes goes round all this and stores the given bytes directly.
 */
#include "audio_fixtures.h"

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace tavo::testing {

namespace fs = std::filesystem;

// Uses test-fixtures below TAVO_BUILD_DIR, or tavo-fixtures in the system's temporary folder when
// the variable is unset. Creating a folder that already exists is no error, so repeated calls are
// fine.
std::string FixtureDir() {
    const char* build = std::getenv("TAVO_BUILD_DIR");
    fs::path dir =
        build ? fs::path(build) / "test-fixtures" : fs::temp_directory_path() / "tavo-fixtures";
    fs::create_directories(dir);
    return dir.string();
}

std::string ShellQuote(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        // Nothing can be escaped inside single quotes, so a quote in the text closes the string,
        // adds an escaped quote and opens a new string: it's becomes 'it'\''s'.
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

bool RunFfmpeg(const std::string& args) {
    // The arguments reach the shell as they are, so callers must quote paths themselves. With -y a
    // leftover output file is overwritten without a question.
    const std::string command = "ffmpeg -nostdin -hide_banner -loglevel error -y " + args;
    return std::system(command.c_str()) == 0;
}

namespace {
bool Has(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

// The codec and container for a fixture's name: by its extension, and where
// one extension holds several codecs by a word in the name ("chirp-opus.ogg",
// "tone-alac.m4a", "tone-f32.wav").
std::string CodecFor(const std::string& name) {
    std::string ext = fs::path(name).extension().string();
    for (char& c : ext)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    const std::string stem = fs::path(name).stem().string();
    if (ext == ".mp3")
        return "-c:a libmp3lame -b:a 128k -f mp3";
    if (ext == ".mp2")
        return "-c:a mp2 -b:a 192k -f mp2";
    if (ext == ".wav") {
        static const char* const kLayouts[][2] = {{"-u8", "pcm_u8"},
                                                  {"-s24", "pcm_s24le"},
                                                  {"-s32", "pcm_s32le"},
                                                  {"-f32", "pcm_f32le"},
                                                  {"-f64", "pcm_f64le"}};
        // The first word found wins: tone-f32.wav gets pcm_f32le, while plain tone.wav falls
        // through to 16-bit samples.
        for (const auto& layout : kLayouts) {
            if (Has(stem, layout[0]))
                return std::string("-c:a ") + layout[1] + " -f wav";
        }
        return "-c:a pcm_s16le -f wav";
    }
    if (ext == ".ogg" || ext == ".oga") {
        const std::string muxer = ext == ".ogg" ? " -f ogg" : " -f oga";
        if (Has(stem, "-opus"))
            return "-c:a libopus -b:a 128k" + muxer;
        if (Has(stem, "-flac"))
            return "-c:a flac" + muxer;
        return "-c:a libvorbis -q:a 4" + muxer;
    }
    if (ext == ".wma")
        return "-c:a wmav2 -b:a 128k -f asf";
    if (ext == ".mp4" || ext == ".m4a")
        return Has(stem, "-alac") ? "-c:a alac -f mp4" : "-c:a aac -b:a 128k -f mp4";
    if (ext == ".aac")
        return "-c:a aac -b:a 128k -f adts";
    if (ext == ".flac")
        return "-c:a flac -f flac";
    if (ext == ".opus")
        return "-c:a libopus -b:a 128k -f opus";
    if (ext == ".wv")
        return "-c:a wavpack -f wv";
    if (ext == ".tta")
        return "-c:a tta -f tta";
    if (ext == ".aif" || ext == ".aiff")
        return "-c:a pcm_s16be -f aiff";
    if (ext == ".mpc")  // written as WAV here, then encoded by mpcenc
        return "-c:a pcm_s16le -f wav";
    return "";
}

// FFmpeg has no Musepack encoder: the WAV at `wav` is encoded by mpcenc
// (musepack-tools) into `target`.
bool EncodeMusepack(const fs::path& wav, const fs::path& target) {
    const std::string command = "mpcenc --silent --overwrite " + ShellQuote(wav.string()) + " " +
                                ShellQuote(target.string()) + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}
}  // namespace

namespace {
std::string MakeFromExpression(const std::string& name, const std::string& expression,
                               double seconds, const std::string& extra) {
    const fs::path target = fs::path(FixtureDir()) / name;
    // Only the name is compared, not the signal, length or extra options, so a test that wants
    // other content must choose another name.
    if (fs::exists(target))
        return target.string();
    // Written under a private name first, so that tests running in parallel
    // never see a half-written file.
    const fs::path temp = target.parent_path() / (".part-" + std::to_string(::getpid()) + "-" +
                                                  target.filename().string());
    char source[512];
    // The double quotes keep the shell from interpreting the parentheses and stars of the formula.
    std::snprintf(source, sizeof source, "-f lavfi -i \"aevalsrc=%s:s=44100:c=stereo:d=%.6f\"",
                  expression.c_str(), seconds);
    const std::string args =
        std::string(source) + " " + CodecFor(name) + " " + extra + " " + ShellQuote(temp.string());
    if (!RunFfmpeg(args)) {
        fs::remove(temp);
        return "";
    }
    // CodecFor made ffmpeg write WAV data under the .mpc name, so the file still needs its real
    // encoding.
    if (target.extension() == ".mpc") {
        // mpcenc takes its input's format from the name.
        const fs::path wav = temp.string() + ".wav";
        const fs::path encoded = temp.string() + ".mpc";
        fs::rename(temp, wav);
        const bool ok = EncodeMusepack(wav, encoded);
        fs::remove(wav);
        if (!ok) {
            fs::remove(encoded);
            return "";
        }
        fs::rename(encoded, target);
        return target.string();
    }
    // Both names lie in the same folder, so the rename puts the complete file in place in one
    // step.
    fs::rename(temp, target);
    return target.string();
}
}  // namespace

std::string MakeTone(const std::string& name, double seconds, double freq, double amplitude,
                     const std::string& extra) {
    char expression[128];
    std::snprintf(expression, sizeof expression, "%.6f*sin(2*PI*%.6f*t)", amplitude, freq);
    return MakeFromExpression(name, expression, seconds, extra);
}

std::string MakeChirp(const std::string& name, double seconds, const std::string& extra) {
    // The frequency is the derivative of (200+150*t)*t, which is 200+300*t: 200 Hz at the start
    // and 800 Hz after 2 seconds.
    return MakeFromExpression(name, "0.5*sin(2*PI*(200+150*t)*t)", seconds, extra);
}

// Replaces an existing file on each call, unlike the tone makers. The stream closes on return, so
// the bytes are written out before the caller uses the path.
std::string WriteBytes(const std::string& name, const std::string& bytes) {
    const fs::path target = fs::path(FixtureDir()) / name;
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return target.string();
}

}  // namespace tavo::testing
