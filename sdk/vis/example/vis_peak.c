/*
 * A minimal visualization plug-in: one module that prints the loudest
 * frequency band and the song's title to standard error, ten times a second.
 * It shows the whole interface without any toolkit; see README.md for one
 * that draws in a window of its own.
 *
 * Build (from sdk/vis/):
 *   cc -std=c11 -shared -fPIC -O2 -I. example/vis_peak.c -o vis_peak.so
 */
#include <stdio.h>
#include <string.h>

#include "winamp_vis.h"

static int Init(struct winampVisModule* this_mod) {
    fprintf(stderr, "vis_peak: started (%s)\n", this_mod->description);
    return 0; /* 0 = started */
}

static int Render(struct winampVisModule* this_mod) {
    int loudest = 0;
    for (int i = 1; i < VIS_SAMPLES; ++i)
        if (this_mod->spectrumData[0][i] > this_mod->spectrumData[0][loudest])
            loudest = i;
    const int hz = loudest * (this_mod->sRate / 2) / VIS_SAMPLES;

    char title[sizeof(((tavoVisSongInfo*)0)->title)] = "";
    const tavoVisHost* host = (const tavoVisHost*)this_mod->hwndParent;
    tavoVisSongInfo song;
    if (host != NULL && host->size >= (int)sizeof(tavoVisHost) && host->getSongInfo(host, &song))
        memcpy(title, song.title, sizeof(title));

    fprintf(stderr, "vis_peak: %5d Hz %3d  %s\n", hz, this_mod->spectrumData[0][loudest], title);
    return 0; /* 0 = go on */
}

static void Quit(struct winampVisModule* this_mod) {
    fprintf(stderr, "vis_peak: stopped (%s)\n", this_mod->description);
}

static winampVisModule peak = {
    .description = "Peak meter",
    .delayMs = 100,
    .spectrumNch = 1, /* the mono mix */
    .waveformNch = 0,
    .Init = Init,
    .Render = Render,
    .Quit = Quit,
};

static winampVisModule* GetModule(int i) {
    return i == 0 ? &peak : NULL;
}

static winampVisHeader header = {VIS_HDRVER, "Peak meter example", GetModule};

__attribute__((visibility("default"))) winampVisHeader* winampVisGetHeader(void) {
    return &header;
}
