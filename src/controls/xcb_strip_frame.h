#pragma once
// One frame of a strip the X server holds, as requests on `connection`:
// window column x shows strip column x - start over `size` device pixels,
// black (the foreground of `gc`) where the strip does not reach. Nothing is
// sent until the connection is flushed.

#include <QSize>
#include <cstdint>

struct xcb_connection_t;

namespace tavo::controls {

void QueueStripFrame(xcb_connection_t* connection, uint32_t strip, QSize stripSize, uint32_t window,
                     uint32_t gc, int start, QSize size);

}  // namespace tavo::controls
