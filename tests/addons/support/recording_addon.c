/*
 * A test add-on that logs every call it receives (support/addon_call_log.h).
 * One source, built once per variant:
 *   ADDON_FIRST, ADDON_SECOND   named add-ons (the second with an empty author)
 *   ADDON_NULL_TEXTS           GetName and GetAuthor return null
 *   ADDON_NO_ENTRIES           a descriptor whose entries are all null
 *   ADDON_NULL_DESCRIPTOR      Tavo_QueryAddon returns null
 *   ADDON_NOT_AN_ADDON         exports no Tavo_QueryAddon at all
 * ADDON_ID names the variant in the log.
 */
#include <stddef.h>

#include "support/addon_call_log.h"

#if defined(ADDON_FIRST)
#define ADDON_NAME "Первый"
#define ADDON_AUTHOR "Иван Петров"
#elif defined(ADDON_SECOND)
#define ADDON_NAME "Second"
#define ADDON_AUTHOR ""
#else
#define ADDON_NAME NULL
#define ADDON_AUTHOR NULL
#endif

__attribute__((constructor)) static void Loaded(void) {
    AddonLogCall(ADDON_ID, "load", 0);
}
__attribute__((destructor)) static void Unloaded(void) {
    AddonLogCall(ADDON_ID, "unload", 0);
}

#if defined(ADDON_NOT_AN_ADDON)
/* Exports nothing the host looks for. */
#elif defined(ADDON_NULL_DESCRIPTOR)
TAVO_ADDON_EXPORT const TAddonInfo* Tavo_QueryAddon(void) {
    return NULL;
}
#elif defined(ADDON_NO_ENTRIES)
static const TAddonInfo descriptor = {NULL, NULL, NULL, NULL, NULL, NULL, NULL};
TAVO_ADDON_EXPORT const TAddonInfo* Tavo_QueryAddon(void) {
    return &descriptor;
}
#else

static const char* GetName(void) {
    AddonLogCall(ADDON_ID, "GetName", 0);
    return ADDON_NAME;
}

static const char* GetAuthor(void) {
    AddonLogCall(ADDON_ID, "GetAuthor", 0);
    return ADDON_AUTHOR;
}

static void Init(uint32_t stream) {
    AddonLogCall(ADDON_ID, "Init", stream);
}

static void Run(void) {
    AddonLogCall(ADDON_ID, "Run", 0);
    AddonLogRunHook();
    AddonLogCall(ADDON_ID, "RunEnd", 0);
}

static void Render(TAVO_CHANNELINFO info, const float* fft, const void* samples, uint32_t left,
                   uint32_t right) {
    AddonLogRender(ADDON_ID, &info, fft, samples, left, right);
}

static const TAddonInfo descriptor = {NULL, GetAuthor, NULL, Init, Run, Render, GetName};
TAVO_ADDON_EXPORT const TAddonInfo* Tavo_QueryAddon(void) {
    return &descriptor;
}

#endif
