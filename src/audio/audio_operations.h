#pragma once
// Every operation of AudioLibrary, once. Each entry is
//   X(Result, Name, (typed parameters), (argument names), failure value)
// where the failure value is what a call on a dead handle answers. The
// interface, the proxy that forwards to the loaded library and the library
// that stands in for a missing one are all made from this list; only the
// real library writes its operations out.

// clang-format off
#define TAVO_AUDIO_OPERATIONS(X)                                                                  \
    /* Library and device. */                                                                     \
    X(DWORD, GetVersion, (), (), 0)                                                               \
    X(DWORD, FX_GetVersion, (), (), 0)                                                            \
    X(bool, SetConfig, (DWORD option, DWORD value), (option, value), false)                       \
    /* Nothing is ever recorded: no capture device is opened, and the answer is false. */         \
    X(bool, RecordInit, (int device), (device), false)                                            \
    /* device 0: no sound (real-time pacing, no hardware); 1: the system's default output; */     \
    /* 2...: further output devices. */                                                           \
    X(bool, Init, (int device, DWORD freq, DWORD flags, void* window),                            \
      (device, freq, flags, window), false)                                                       \
    X(bool, Start, (), (), false)                                                                 \
    X(bool, Free, (), (), false)                                                                  \
    /* Master level 0 ... 1, negative on error. */                                                \
    X(float, GetVolume, (), (), -1.0f)                                                            \
    X(bool, SetVolume, (float volume), (volume), false)                                           \
    /* Percent of real time spent decoding and mixing. */                                         \
    X(float, GetCPU, (), (), 0.0f)                                                                \
    /* Streams. `file` is a path in the file system's encoding (UTF-8). */                        \
    X(HSTREAM, StreamCreateFile,                                                                  \
      (bool mem, const std::string& file, QWORD offset, QWORD length, DWORD flags),               \
      (mem, file, offset, length, flags), 0)                                                      \
    X(HSTREAM, WMA_StreamCreateFile,                                                              \
      (bool mem, const std::string& file, QWORD offset, QWORD length, DWORD flags),               \
      (mem, file, offset, length, flags), 0)                                                      \
    X(HSTREAM, MP4_StreamCreateFile,                                                              \
      (bool mem, const std::string& file, QWORD offset, QWORD length, DWORD flags),               \
      (mem, file, offset, length, flags), 0)                                                      \
    X(HSTREAM, AAC_StreamCreateFile,                                                              \
      (bool mem, const std::string& file, QWORD offset, QWORD length, DWORD flags),               \
      (mem, file, offset, length, flags), 0)                                                      \
    X(HSTREAM, StreamCreate, (DWORD freq, DWORD chans, DWORD flags, STREAMPROC* proc, void* user),\
      (freq, chans, flags, proc, user), 0)                                                        \
    X(bool, StreamFree, (HSTREAM handle), (handle), false)                                        \
    X(QWORD, StreamGetFilePosition, (HSTREAM handle, DWORD mode), (handle, mode), POSITION_ERROR) \
    /* Channel control. */                                                                        \
    X(bool, ChannelPlay, (DWORD handle, bool restart), (handle, restart), false)                  \
    X(bool, ChannelStop, (DWORD handle), (handle), false)                                         \
    X(DWORD, ChannelIsActive, (DWORD handle), (handle), ACTIVE_STOPPED)                           \
    X(QWORD, ChannelGetPosition, (DWORD handle, DWORD mode), (handle, mode), POSITION_ERROR)      \
    X(bool, ChannelSetPosition, (DWORD handle, QWORD pos, DWORD mode), (handle, pos, mode), false)\
    X(QWORD, ChannelGetLength, (DWORD handle, DWORD mode), (handle, mode), POSITION_ERROR)        \
    X(double, ChannelBytes2Seconds, (DWORD handle, QWORD pos), (handle, pos), -1.0)               \
    X(QWORD, ChannelSeconds2Bytes, (DWORD handle, double seconds), (handle, seconds),             \
      POSITION_ERROR)                                                                             \
    X(bool, ChannelGetAttribute, (DWORD handle, DWORD attrib, float* value),                      \
      (handle, attrib, value), false)                                                             \
    X(bool, ChannelSetAttribute, (DWORD handle, DWORD attrib, float value),                       \
      (handle, attrib, value), false)                                                             \
    X(bool, ChannelGetInfo, (DWORD handle, CHANNELINFO* info), (handle, info), false)             \
    X(HSYNC, ChannelSetSync, (DWORD handle, DWORD type, QWORD param, SYNCPROC proc, void* user),  \
      (handle, type, param, proc, user), 0)                                                       \
    /* Analysis of what is being heard now; the level is left low word, right high word. */       \
    X(DWORD, ChannelGetLevel, (DWORD handle), (handle), DWORD_ERROR)                              \
    X(DWORD, ChannelGetData, (DWORD handle, void* buffer, DWORD length), (handle, buffer, length),\
      DWORD_ERROR)                                                                                \
    /* Effects. */                                                                                \
    X(HFX, ChannelSetFX, (DWORD handle, DWORD type, int priority), (handle, type, priority), 0)   \
    X(bool, ChannelRemoveFX, (DWORD handle, HFX fx), (handle, fx), false)                         \
    X(bool, FXSetParameters, (HFX fx, const void* params), (fx, params), false)                   \
    X(bool, FXGetParameters, (HFX fx, void* params), (fx, params), false)
// clang-format on
