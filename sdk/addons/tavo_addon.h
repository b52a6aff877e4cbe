/*
 * Tavo add-on plug-ins.
 *
 * An add-on is a shared library in the folder Plugins/ beside the player,
 * named *.so, that exports one C function, Tavo_QueryAddon. The player loads
 * every such library at start-up, lists it by name and author in its
 * "Плагины" window, feeds it the analysis data of every analyser tick while a
 * track plays, and runs it when the user presses "Запуск". The libraries stay
 * loaded until the main window closes; no entry is called to announce it, so
 * an add-on releases what it holds in its library destructor.
 *
 * THREADS. Every entry is called on the player's user-interface thread, never
 * on two threads and never at the same time as another entry. An entry must
 * return quickly: Render runs up to 50 times a second inside the analyser
 * tick. An add-on that uses Qt shares the player's application object.
 *
 * THE DESCRIPTOR. Tavo_QueryAddon returns the address of a TAddonInfo that
 * stays valid as long as the library is loaded: the player calls
 * Tavo_QueryAddon again each time it needs an entry and keeps nothing it
 * returns. An entry left null is not called; a null descriptor makes the
 * library count as no add-on.
 *
 * TEXTS. GetName and GetAuthor return zero-terminated UTF-8 texts that stay
 * valid while the library is loaded; null reads as an empty text. GetName is
 * called once, right after Init; GetAuthor whenever the list is drawn.
 *
 * Build: see README.md beside this header.
 */
#ifndef TAVO_ADDON_H
#define TAVO_ADDON_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define TAVO_ADDON_EXPORT __attribute__((visibility("default")))

/* Sizes of the buffers passed to Render. */
#define TAVO_FFT_FLOATS 2049    /* length of the spectrum buffer, in floats */
#define TAVO_FFT_BINS 512       /* of which the first 512 hold magnitudes */
#define TAVO_SAMPLE_BYTES 8196  /* length of the sample buffer, in bytes */
#define TAVO_SAMPLE_FILLED 2048 /* of which the first 2048 hold samples */
#define TAVO_LEVEL_MAX 32768    /* full-scale level */

/* TAVO_CHANNELINFO.flags: the samples are 32-bit floats, not 16-bit. */
#define TAVO_SAMPLE_FLOAT 256

/*
 * The current stream, as the audio library describes it. On 64-bit builds
 * seven 32-bit fields are followed by four bytes of padding and the 64-bit
 * filename pointer: 40 bytes, passed by value.
 */
typedef struct TAVO_CHANNELINFO {
    uint32_t freq;        /* sample rate in Hz */
    uint32_t chans;       /* channel count */
    uint32_t flags;       /* creation flags (TAVO_SAMPLE_FLOAT) */
    uint32_t ctype;       /* codec family */
    uint32_t origres;     /* bits per sample of the source, 0 when unknown */
    uint32_t plugin;      /* 0 */
    uint32_t sample;      /* 0 */
    const char* filename; /* path of the file, UTF-8; valid during the call */
} TAVO_CHANNELINFO;

/*
 * The entries of an add-on, seven pointer-sized fields in this order.
 *
 * Init(stream): once, right after loading; stream is the handle of the
 *   stream playing then, 0 at start-up.
 * Run(): when the user presses "Запуск" with this add-on selected, as often
 *   as the user presses it.
 * Render(info, fft, samples, left, right): on every analyser tick (every 20
 *   or 33 ms) while the current stream plays; never while paused or stopped.
 *   fft: TAVO_FFT_FLOATS floats; the first TAVO_FFT_BINS are the magnitudes
 *     of a 1024-point transform of what is heard now (bin k covers
 *     k * info.freq / 1024 Hz; a full-scale sine gives about 1.0 at its bin).
 *   samples: TAVO_SAMPLE_BYTES bytes; the first TAVO_SAMPLE_FILLED are the
 *     samples about to be heard, interleaved by info.chans, as 16-bit signed
 *     integers (or 32-bit floats when info.flags has TAVO_SAMPLE_FLOAT): for
 *     16-bit stereo 512 frames, left sample first.
 *   left, right: levels 0 ... TAVO_LEVEL_MAX of the two channels.
 *   Both buffers and info.filename are valid only during the call; copy what
 *   you need.
 */
typedef struct TAddonInfo {
    void* Reserved0; /* never called */
    const char* (*GetAuthor)(void);
    void* Reserved1; /* never called */
    void (*Init)(uint32_t stream);
    void (*Run)(void);
    void (*Render)(TAVO_CHANNELINFO info, const float* fft, const void* samples, uint32_t left,
                   uint32_t right);
    const char* (*GetName)(void);
} TAddonInfo;

/* The one function every add-on exports. */
typedef const TAddonInfo* (*TavoQueryAddonFunc)(void);
#define TAVO_QUERY_ADDON_SYMBOL "Tavo_QueryAddon"

TAVO_ADDON_EXPORT const TAddonInfo* Tavo_QueryAddon(void);

#ifdef __cplusplus
}
#endif

#endif /* TAVO_ADDON_H */
