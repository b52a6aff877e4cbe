/*
 * Stands in for the audio library in tests: it plays nothing, but passes a text of each library
 * call to record and answers from fields a test can set. Opened streams live in a map by handle,
 * and later calls look them up there through stream(). Effects are kept in two further maps, one
 * for their bands and one for the stream that owns them. Each library call takes the mutex, which
 * is recursive because these methods call one another while holding it. Calls are recorded before
 * their arguments are checked, so refused calls leave a trace too.
 */
#include "recording_audio_library.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace tavo::testing {

namespace {
// %g gives short text with at most six significant digits, so 0.5 is written as 0.5 and 1.0 as 1.
// Expected call texts in tests have to use this form.
std::string num(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}
std::string num(QWORD value) {
    return std::to_string(value);
}
std::string num(DWORD value) {
    return std::to_string(value);
}
std::string num(int value) {
    return std::to_string(value);
}
std::string num(bool value) {
    return value ? "1" : "0";
}
}  // namespace

// Returns null for an unknown or freed handle, which the callers turn into their own error values.
// The pointer leads into the map, so it must not be used after StreamFree or Free.
RecordingAudioLibrary::Stream* RecordingAudioLibrary::stream(DWORD handle) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    auto it = streams.find(handle);
    return it == streams.end() ? nullptr : &it->second;
}

// Plays the part of a stream reaching its end, which never happens by itself here because no time
// passes. An unknown handle is ignored.
void RecordingAudioLibrary::finish(DWORD handle) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    Stream* s = stream(handle);
    if (!s)
        return;
    // The stream is put in its final state before the callback runs, so a callback that asks for
    // position or activity sees the end.
    s->position = s->length;
    s->active = ACTIVE_STOPPED;
    s->ended = true;
    // Runs on the calling thread with the mutex held; being recursive, it lets the callback call
    // the library again. The stream is not touched afterwards, so the callback may even free it.
    // The 1 is the sync handle that ChannelSetSync gave out.
    if (s->endSync)
        s->endSync(1, handle, 0, s->endSyncUser);
}

std::vector<std::string> RecordingAudioLibrary::callsOf(const std::string& name) const {
    std::vector<std::string> out;
    // Comparing the opening bracket as well makes the whole name count: StreamCreate does not pick
    // up StreamCreateFile.
    for (const auto& c : calls)
        if (c.compare(0, name.size() + 1, name + "(") == 0)
            out.push_back(c);
    return out;
}

// Leaves out the calls that only ask for something, so a test can compare what was altered without
// depending on how often the state was polled. A query missing from this list counts as a change.
std::vector<std::string> RecordingAudioLibrary::changes() const {
    static const char* const kReads[] = {"GetVersion(",
                                         "FX_GetVersion(",
                                         "GetVolume(",
                                         "GetCPU(",
                                         "StreamGetFilePosition(",
                                         "ChannelIsActive(",
                                         "ChannelGetPosition(",
                                         "ChannelGetLength(",
                                         "ChannelBytes2Seconds(",
                                         "ChannelSeconds2Bytes(",
                                         "ChannelGetAttribute(",
                                         "ChannelGetInfo(",
                                         "ChannelGetLevel(",
                                         "ChannelGetData(",
                                         "FXGetParameters("};
    std::vector<std::string> out;
    for (const auto& c : calls) {
        // rfind from position 0 tests for a prefix only, which is why GetVersion and FX_GetVersion
        // need separate entries.
        const bool read = std::any_of(std::begin(kReads), std::end(kReads),
                                      [&](const char* r) { return c.rfind(r, 0) == 0; });
        if (!read)
            out.push_back(c);
    }
    return out;
}

DWORD RecordingAudioLibrary::GetVersion() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    record("GetVersion()");
    return version;
}
DWORD RecordingAudioLibrary::FX_GetVersion() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    record("FX_GetVersion()");
    return fxVersion;
}
bool RecordingAudioLibrary::SetConfig(DWORD option, DWORD value) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    record("SetConfig(" + num(option) + "," + num(value) + ")");
    return true;
}
bool RecordingAudioLibrary::RecordInit(int device) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    record("RecordInit(" + num(device) + ")");
    return recordInitResult;
}
bool RecordingAudioLibrary::Init(int device, DWORD freq, DWORD flags, void*) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    record("Init(" + num(device) + "," + num(freq) + "," + num(flags) + ")");
    // A failed Init also clears the flag set by an earlier successful one, and StreamCreate then
    // refuses to make streams.
    initialised_ = initResult;
    return initResult;
}
bool RecordingAudioLibrary::Start() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    record("Start()");
    return startResult;
}
bool RecordingAudioLibrary::Free() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    record("Free()");
    initialised_ = false;
    // Handles given out earlier are unknown from here on, and calls that use them fail.
    streams.clear();
    return true;
}
float RecordingAudioLibrary::GetVolume() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    record("GetVolume()");
    return masterVolume;
}
bool RecordingAudioLibrary::SetVolume(float volume) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    record("SetVolume(" + num(double(volume)) + ")");
    // Both ends of the range are allowed; a refused value leaves the master volume as it was.
    if (volume < 0 || volume > 1)
        return false;
    masterVolume = volume;
    return true;
}
float RecordingAudioLibrary::GetCPU() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    record("GetCPU()");
    return cpu;
}

// Shared by the four file openers, which differ only in the name they record. Opening a.mp3 from a
// file with zeros for the rest gives StreamCreateFile(0,a.mp3,0,0,0). Offset and length are
// recorded but have no effect on the stream.
HSTREAM RecordingAudioLibrary::open(const char* opener, bool mem, const std::string& file,
                                    QWORD offset, QWORD length, DWORD flags) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    record(std::string(opener) + "(" + num(mem) + "," + file + "," + num(offset) + "," +
           num(length) + "," + num(flags) + ")");
    // Streams from memory are refused, as are the files a test has listed as unopenable; 0 is the
    // failure handle.
    if (mem || unopenable.count(file))
        return 0;
    Stream s;
    // A test can prepare length, format and the like for a path. The template is copied, so
    // several streams of one file change independently, and a path without one gets a default
    // Stream.
    if (auto it = streamTemplate.find(file); it != streamTemplate.end())
        s = it->second;
    // These come after the template copy so that the values of this call win over the prepared
    // ones.
    s.file = file;
    s.flags = flags;
    s.info.flags = flags;
    HSTREAM handle = nextHandle_++;
    streams[handle] = s;
    lastHandle = handle;
    return handle;
}

HSTREAM RecordingAudioLibrary::StreamCreateFile(bool mem, const std::string& file, QWORD offset,
                                                QWORD length, DWORD flags) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return open("StreamCreateFile", mem, file, offset, length, flags);
}
HSTREAM RecordingAudioLibrary::WMA_StreamCreateFile(bool mem, const std::string& file, QWORD offset,
                                                    QWORD length, DWORD flags) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return open("WMA_StreamCreateFile", mem, file, offset, length, flags);
}
HSTREAM RecordingAudioLibrary::MP4_StreamCreateFile(bool mem, const std::string& file, QWORD offset,
                                                    QWORD length, DWORD flags) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return open("MP4_StreamCreateFile", mem, file, offset, length, flags);
}
HSTREAM RecordingAudioLibrary::AAC_StreamCreateFile(bool mem, const std::string& file, QWORD offset,
                                                    QWORD length, DWORD flags) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return open("AAC_StreamCreateFile", mem, file, offset, length, flags);
}
// Needs a successful Init first. The stream procedure and its user pointer are not kept, so no
// sample data is ever requested from the caller.
HSTREAM RecordingAudioLibrary::StreamCreate(DWORD freq, DWORD chans, DWORD flags, STREAMPROC*,
                                            void*) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    record("StreamCreate(" + num(freq) + "," + num(chans) + "," + num(flags) + ")");
    if (!initialised_)
        return 0;
    Stream s;
    s.info.freq = freq;
    s.info.chans = chans;
    s.flags = flags;
    HSTREAM handle = nextHandle_++;
    streams[handle] = s;
    lastHandle = handle;
    return handle;
}
bool RecordingAudioLibrary::StreamFree(HSTREAM handle) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    record("StreamFree(" + num(handle) + ")");
    if (streams.erase(handle) == 0)
        return false;
    // Effects go with their stream; otherwise FXSetParameters would still accept an effect whose
    // stream is gone. Since erase returns the next element, the iterator advances by hand only
    // when nothing was removed.
    for (auto it = fxStream.begin(); it != fxStream.end();) {
        if (it->second == handle) {
            fxBands.erase(it->first);
            it = fxStream.erase(it);
        } else {
            ++it;
        }
    }
    return true;
}
QWORD RecordingAudioLibrary::StreamGetFilePosition(HSTREAM handle, DWORD mode) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    record("StreamGetFilePosition(" + num(handle) + "," + num(mode) + ")");
    Stream* s = stream(handle);
    return s && mode == FILEPOS_END ? s->fileSize : POSITION_ERROR;
}

bool RecordingAudioLibrary::ChannelPlay(DWORD handle, bool restart) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    record("ChannelPlay(" + num(handle) + "," + num(restart) + ")");
    Stream* s = stream(handle);
    if (!s || !playResult)
        return false;
    // Clearing the ended mark has to come before the check below. After finish(), a play without
    // restart returns true but stays stopped, while one with restart plays from 0.
    if (restart) {
        s->position = 0;
        s->ended = false;
    }
    if (!s->ended)  // an ended stream stays at its end
        s->active = ACTIVE_PLAYING;
    return true;
}
bool RecordingAudioLibrary::ChannelStop(DWORD handle) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    record("ChannelStop(" + num(handle) + ")");
    Stream* s = stream(handle);
    if (!s)
        return false;
    // The position is kept, so a later ChannelPlay without restart carries on from the same place.
    s->active = ACTIVE_STOPPED;
    return true;
}
DWORD RecordingAudioLibrary::ChannelIsActive(DWORD handle) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    record("ChannelIsActive(" + num(handle) + ")");
    Stream* s = stream(handle);
    return s ? s->active : ACTIVE_STOPPED;
}
QWORD RecordingAudioLibrary::ChannelGetPosition(DWORD handle, DWORD mode) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    record("ChannelGetPosition(" + num(handle) + "," + num(mode) + ")");
    Stream* s = stream(handle);
    // The position is a stored value that playing does not advance; it moves through
    // ChannelSetPosition, a restart or finish().
    return s && mode == POS_BYTE ? s->position : POSITION_ERROR;
}
bool RecordingAudioLibrary::ChannelSetPosition(DWORD handle, QWORD pos, DWORD mode) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    record("ChannelSetPosition(" + num(handle) + "," + num(pos) + "," + num(mode) + ")");
    Stream* s = stream(handle);
    // The exact end is still a valid position; only values beyond it are refused.
    if (!s || mode != POS_BYTE || pos < 0 || pos > s->length)
        return false;
    s->position = pos;
    // Seeking takes an ended stream away from its end, so ChannelPlay can start it again without a
    // restart.
    s->ended = false;
    return true;
}
QWORD RecordingAudioLibrary::ChannelGetLength(DWORD handle, DWORD mode) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    record("ChannelGetLength(" + num(handle) + "," + num(mode) + ")");
    Stream* s = stream(handle);
    return s && mode == POS_BYTE ? s->length : POSITION_ERROR;
}
double RecordingAudioLibrary::ChannelBytes2Seconds(DWORD handle, QWORD pos) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    record("ChannelBytes2Seconds(" + num(handle) + "," + num(pos) + ")");
    Stream* s = stream(handle);
    if (!s || pos < 0)
        return -1;
    // Samples take 4 bytes as floats and 2 otherwise. For 44100 Hz stereo without the float flag
    // that is 176400 bytes a second, so position 352800 gives 2 seconds.
    const double bytesPerSecond =
        double(s->info.freq) * s->info.chans * ((s->flags & SAMPLE_FLOAT) ? 4 : 2);
    return double(pos) / bytesPerSecond;
}
QWORD RecordingAudioLibrary::ChannelSeconds2Bytes(DWORD handle, double seconds) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    record("ChannelSeconds2Bytes(" + num(handle) + "," + num(seconds) + ")");
    Stream* s = stream(handle);
    if (!s || seconds < 0)
        return POSITION_ERROR;
    const int frame = s->info.chans * ((s->flags & SAMPLE_FLOAT) ? 4 : 2);
    // Rounding down to whole frames before multiplying keeps the result on a frame boundary:
    // 0.0001 s at 44100 Hz is 4.41 frames, so 4 frames, or 16 bytes for 16-bit stereo.
    return QWORD(seconds * s->info.freq) * frame;
}
bool RecordingAudioLibrary::ChannelGetAttribute(DWORD handle, DWORD attrib, float* value) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    record("ChannelGetAttribute(" + num(handle) + "," + num(attrib) + ")");
    Stream* s = stream(handle);
    if (!s || !value)
        return false;
    if (attrib == ATTRIB_VOL)
        *value = s->volume;
    else if (attrib == ATTRIB_FREQ)
        *value = float(s->info.freq);
    else
        return false;
    return true;
}
bool RecordingAudioLibrary::ChannelSetAttribute(DWORD handle, DWORD attrib, float value) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    record("ChannelSetAttribute(" + num(handle) + "," + num(attrib) + "," + num(double(value)) +
           ")");
    Stream* s = stream(handle);
    // NaN needs its own test: it is not below 0 and std::min would hand it through, so it would
    // end up as the volume.
    if (!s || std::isnan(value))
        return false;
    if (attrib == ATTRIB_VOL) {
        // As the real library: a negative volume is refused, above 1 is 1.
        if (value < 0)
            return false;
        s->volume = std::min(value, 1.0f);
        return true;
    }
    // The frequency cannot be changed: setting the value the stream already has succeeds, and any
    // other value or attribute is refused.
    return attrib == ATTRIB_FREQ && value == float(s->info.freq);
}
bool RecordingAudioLibrary::ChannelGetInfo(DWORD handle, CHANNELINFO* info) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    record("ChannelGetInfo(" + num(handle) + ")");
    Stream* s = stream(handle);
    if (!s || !info)
        return false;
    *info = s->info;
    // Points into the stream's own string, so the name is valid only while the stream exists.
    info->filename = s->file.c_str();
    return true;
}
HSYNC RecordingAudioLibrary::ChannelSetSync(DWORD handle, DWORD type, QWORD param, SYNCPROC proc,
                                            void* user) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    record("ChannelSetSync(" + num(handle) + "," + num(type) + "," + num(param) + ")");
    Stream* s = stream(handle);
    if (!s || type != SYNC_END)
        return 0;
    // One end callback is held per stream, so a second call replaces the first. finish() is what
    // invokes it.
    s->endSync = proc;
    s->endSyncUser = user;
    return 1;
}
DWORD RecordingAudioLibrary::ChannelGetLevel(DWORD handle) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    record("ChannelGetLevel(" + num(handle) + ")");
    Stream* s = stream(handle);
    // Three outcomes: the level set by the test while playing, 0 for a known stream that is not
    // playing, and the error value for an unknown handle.
    return s && s->active == ACTIVE_PLAYING ? level : (s ? 0 : DWORD_ERROR);
}
DWORD RecordingAudioLibrary::ChannelGetData(DWORD handle, void* buffer, DWORD length) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    record("ChannelGetData(" + num(handle) + "," + num(length) + ")");
    if (!stream(handle) || !buffer)
        return DWORD_ERROR;
    // This length is a request code rather than a byte count, so it must not reach the memset
    // below. The answer is 512 silent floats, which makes 2048 bytes.
    if (length == DATA_FFT1024) {
        std::memset(buffer, 0, 512 * sizeof(float));
        return 2048;
    }
    std::memset(buffer, 0, length);
    return length;
}
HFX RecordingAudioLibrary::ChannelSetFX(DWORD handle, DWORD type, int priority) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    record("ChannelSetFX(" + num(handle) + "," + num(type) + "," + num(priority) + ")");
    if (!stream(handle) || type != FX_BFX_PEAKEQ)
        return 0;
    HFX fx = nextFx_++;
    // Indexing creates an empty set of bands. FXSetParameters and FXGetParameters look the effect
    // up without creating it, so they would refuse it without this entry.
    fxBands[fx];
    fxStream[fx] = handle;
    return fx;
}
bool RecordingAudioLibrary::ChannelRemoveFX(DWORD handle, HFX fx) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    record("ChannelRemoveFX(" + num(handle) + "," + num(fx) + ")");
    auto owner = fxStream.find(fx);
    // An effect can be removed only through the stream it was set on; with another stream's handle
    // nothing changes.
    if (!stream(handle) || owner == fxStream.end() || owner->second != handle)
        return false;
    fxStream.erase(owner);
    return fxBands.erase(fx) != 0;
}
bool RecordingAudioLibrary::FXSetParameters(HFX fx, const void* params) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    auto it = fxBands.find(fx);
    const auto* p = static_cast<const BFX_PEAKEQ*>(params);
    // Checked before recording, because the longer text reads the parameters. A refused call is
    // recorded with the effect handle alone, an accepted one with band, centre and gain, such as
    // FXSetParameters(5,3,1000,-6).
    if (it == fxBands.end() || !p || p->lBand < 0 || p->lBand > 9) {
        record("FXSetParameters(" + num(fx) + ")");
        return false;
    }
    record("FXSetParameters(" + num(fx) + "," + num(p->lBand) + "," + num(double(p->fCenter)) +
           "," + num(double(p->fGain)) + ")");
    it->second[p->lBand] = *p;
    return true;
}
bool RecordingAudioLibrary::FXGetParameters(HFX fx, void* params) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    record("FXGetParameters(" + num(fx) + ")");
    auto it = fxBands.find(fx);
    if (it == fxBands.end() || !params)
        return false;
    // The record works both ways: the caller fills in the band to read, from 0 to 9, and gets the
    // rest back.
    auto* p = static_cast<BFX_PEAKEQ*>(params);
    if (p->lBand < 0 || p->lBand > 9)
        return false;
    // A band never set reads as the record's defaults, as in the real library.
    auto band = it->second.find(p->lBand);
    // Saved because the next statement overwrites the whole record, and the defaults would lose
    // the band the caller asked for.
    const int32_t number = p->lBand;
    *p = band == it->second.end() ? BFX_PEAKEQ{} : band->second;
    p->lBand = number;
    return true;
}

}  // namespace tavo::testing
