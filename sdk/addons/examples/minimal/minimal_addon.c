/*
 * The smallest useful add-on: it counts the analyser ticks it receives and
 * keeps the loudest level it has seen; "Запуск" prints both.
 */
#include <stdio.h>

#include "tavo_addon.h"

static uint32_t renders;
static uint32_t loudest;

static const char* GetName(void) {
    return "Минимальный пример";
}

static const char* GetAuthor(void) {
    return "Tavo";
}

static void Init(uint32_t stream) {
    (void)stream;
}

static void Run(void) {
    printf("minimal add-on: %u ticks, loudest level %u of %u\n", renders, loudest, TAVO_LEVEL_MAX);
    fflush(stdout);
}

static void Render(TAVO_CHANNELINFO info, const float* fft, const void* samples, uint32_t left,
                   uint32_t right) {
    (void)info;
    (void)fft;
    (void)samples;
    ++renders;
    if (left > loudest) {
        loudest = left;
    }
    if (right > loudest) {
        loudest = right;
    }
}

static const TAddonInfo descriptor = {
    NULL, GetAuthor, NULL, Init, Run, Render, GetName,
};

TAVO_ADDON_EXPORT const TAddonInfo* Tavo_QueryAddon(void) {
    return &descriptor;
}
