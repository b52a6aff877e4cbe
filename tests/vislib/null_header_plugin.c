/* Exports the header function, which returns nothing. */
#include "winamp_vis.h"

__attribute__((visibility("default"))) winampVisHeader* winampVisGetHeader(void) {
    return 0;
}
