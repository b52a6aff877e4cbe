/*
 * Classic visualization plug-ins for Tavo.
 *
 * A plug-in is a shared object in the player's WinampPlugins/ folder that
 * exports winampVisGetHeader. Its header lists one or more modules; the
 * player shows their descriptions as the plug-in's presets and starts one at
 * a time.
 *
 * The host runs every started module on a thread of its own (never the
 * player's user-interface thread): Init once, then Render every delayMs
 * milliseconds with fresh sRate, nCh, spectrumData and waveformData, then Quit
 * once, all on that same thread. Config is never called while the module
 * runs. A module must not wait for the player's user-interface thread: a
 * plug-in that draws with the player's toolkit hands its pictures over
 * without waiting.
 *
 * Texts are UTF-8. Build with -fPIC -shared; see README.md.
 */
#ifndef TAVO_WINAMP_VIS_H
#define TAVO_WINAMP_VIS_H

#ifdef __cplusplus
extern "C" {
#endif

#define VIS_HDRVER 0x101
#define VIS_SAMPLES 576

/* Song information, read by a module with tavoVisHost.getSongInfo. */
typedef struct tavoVisSongInfo {
    char title[256];   /* "3. Artist - Title": list line + 1, ". ", title */
    int positionMs;    /* playing position in milliseconds */
    int lengthSeconds; /* length of the track in seconds */
    int index;         /* list line of the track, from 0 */
} tavoVisSongInfo;

/*
 * On Tavo a module's hwndParent points to this record, valid from Init until
 * Quit returns. A plug-in written for other hosts may ignore it.
 */
typedef struct tavoVisHost {
    int size; /* sizeof(tavoVisHost) */
    /* Copies the latest song information; returns 0 when the player has
       handed none. Cheap; may be called from Init, Render and Quit. */
    int (*getSongInfo)(const struct tavoVisHost* host, tavoVisSongInfo* info);
    void* hostData; /* the host's own; do not touch */
} tavoVisHost;

typedef struct winampVisModule {
    char* description;  /* shown as the preset's name */
    void* hwndParent;   /* on Tavo: const tavoVisHost* (see above) */
    void* hDllInstance; /* the plug-in's handle from dlopen */
    int sRate;          /* sample rate of the playing stream, Hz */
    int nCh;            /* channel count of the playing stream */
    int latencyMs;      /* set by the module; the host's data is what is heard now */
    int delayMs;        /* set by the module: milliseconds between Render calls */
    int spectrumNch;    /* set by the module: 0, 1 (mono mix) or 2 channels */
    int waveformNch;    /* set by the module: 0, 1 (mono mix) or 2 channels */
    /* 576 bins from 0 Hz up to half the sample rate, 0 ... 255 */
    unsigned char spectrumData[2][VIS_SAMPLES];
    /* 576 samples, signed 8-bit values (-128 ... 127) stored as bytes */
    unsigned char waveformData[2][VIS_SAMPLES];
    void (*Config)(struct winampVisModule* this_mod);
    int (*Init)(struct winampVisModule* this_mod);   /* 0 = success */
    int (*Render)(struct winampVisModule* this_mod); /* 0 = go on, other = stop */
    void (*Quit)(struct winampVisModule* this_mod);
    void* userData; /* the module's own */
} winampVisModule;

typedef struct winampVisHeader {
    int version;       /* VIS_HDRVER */
    char* description; /* the plug-in's name */
    /* Module i, or a null pointer past the last one. */
    winampVisModule* (*getModule)(int i);
} winampVisHeader;

typedef winampVisHeader* (*winampVisGetHeaderType)(void);

#ifdef __cplusplus
}
#endif

#endif /* TAVO_WINAMP_VIS_H */
