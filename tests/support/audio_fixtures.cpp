/*
 * Generates audio files on demand by building an ffmpeg command line, running it through the shell
 * and keeping the result under its own name in a fixture folder. The tone and chirp makers differ
 * only in the formula they hand to a shared routine, which picks the codec, encodes to a temporary
 * file and renames it into place. Raw bytes skip ffmpeg and go straight to the target.
 */
#include "audio_fixtures.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace tavo::testing {

namespace fs = std::filesystem;

std::string FixtureDir() {
    const char* build = std::getenv("TAVO_BUILD_DIR");
    fs::path dir =
        build ? fs::path(build) / "test-fixtures" : fs::temp_directory_path() / "tavo-fixtures";
    fs::create_directories(dir);
    return dir.string();
}

// A quote inside the text closes the string, adds an escaped quote and reopens it, so it's becomes
// 'it'\''s'.
std::string ShellQuote(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

// The arguments reach the shell as they stand, so a path among them must go through ShellQuote
// first.
bool RunFfmpeg(const std::string& args) {
    const std::string command = "ffmpeg -nostdin -hide_banner -loglevel error -y " + args;
    return std::system(command.c_str()) == 0;
}

namespace {
std::string CodecFor(const std::string& ext) {
    if (ext == ".mp3")
        return "-c:a libmp3lame -b:a 128k -f mp3";
    if (ext == ".mp2")
        return "-c:a mp2 -b:a 192k -f mp2";
    if (ext == ".wav")
        return "-c:a pcm_s16le -f wav";
    if (ext == ".ogg")
        return "-c:a libvorbis -q:a 4 -f ogg";
    if (ext == ".wma")
        return "-c:a wmav2 -b:a 128k -f asf";
    if (ext == ".mp4" || ext == ".m4a")
        return "-c:a aac -b:a 128k -f mp4";
    if (ext == ".aac")
        return "-c:a aac -b:a 128k -f adts";
    return "";
}
}  // namespace

namespace {
std::string MakeFromExpression(const std::string& name, const std::string& expression,
                               double seconds, const std::string& extra) {
    const fs::path target = fs::path(FixtureDir()) / name;
    // The name is the whole cache key: a later call with the same name but another length or
    // frequency gets the existing file.
    if (fs::exists(target))
        return target.string();
    const std::string ext = target.extension().string();
    // Written under a private name first, so that tests running in parallel
    // never see a half-written file.
    const fs::path temp = target.parent_path() / (".part-" + std::to_string(::getpid()) + "-" +
                                                  target.filename().string());
    char source[512];
    std::snprintf(source, sizeof source, "-f lavfi -i \"aevalsrc=%s:s=44100:c=stereo:d=%.6f\"",
                  expression.c_str(), seconds);
    const std::string args =
        std::string(source) + " " + CodecFor(ext) + " " + extra + " " + ShellQuote(temp.string());
    if (!RunFfmpeg(args)) {
        fs::remove(temp);
        return "";
    }
    // Both paths share a folder, so the rename stays on one file system and the finished file
    // appears in one step.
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
    // The frequency is the derivative of the phase (200+150*t)*t, that is 200+300*t: 200 Hz at the
    // start, 800 Hz after 2 s.
    return MakeFromExpression(name, "0.5*sin(2*PI*(200+150*t)*t)", seconds, extra);
}

std::string WriteBytes(const std::string& name, const std::string& bytes) {
    const fs::path target = fs::path(FixtureDir()) / name;
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return target.string();
}

}  // namespace tavo::testing
