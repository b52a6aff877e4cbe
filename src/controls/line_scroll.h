#pragma once

namespace tavo::controls {

// Direction of a line-scroll request, numbered like the platform's SB_LINEUP
// and SB_LINEDOWN.
enum class LineScroll { Up = 0, Down = 1 };

}  // namespace tavo::controls
