#include "controls/xcb_timed_strip.h"

#include <xcb/sync.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "controls/xcb_strip_frame.h"
#include "controls/xcb_surface.h"

namespace tavo::controls {

namespace {

// How far ahead the frames are queued, and how far the server may fall
// behind this process's clock before the frames are taken back.
constexpr int64_t kAheadMs = 2000;
constexpr int64_t kBehindMs = 2000;

// The server's SERVERTIME counter, 0 without the SYNC extension. The list
// is read by hand: each entry is a counter, a resolution, a name length and
// the name, padded to four bytes.
xcb_sync_counter_t ServerTimeCounter(xcb_connection_t* connection) {
    xcb_sync_initialize_reply_t* version = xcb_sync_initialize_reply(
        connection, xcb_sync_initialize(connection, XCB_SYNC_MAJOR_VERSION, XCB_SYNC_MINOR_VERSION),
        nullptr);
    if (version == nullptr)
        return 0;
    std::free(version);
    xcb_sync_list_system_counters_reply_t* list = xcb_sync_list_system_counters_reply(
        connection, xcb_sync_list_system_counters(connection), nullptr);
    if (list == nullptr)
        return 0;
    const auto* at = reinterpret_cast<const uint8_t*>(list + 1);
    const uint8_t* end = at + size_t(list->length) * 4;
    xcb_sync_counter_t found = 0;
    for (uint32_t i = 0; i < list->counters_len && at + 14 <= end; ++i) {
        uint32_t counter = 0;
        uint16_t nameLength = 0;
        std::memcpy(&counter, at, 4);
        std::memcpy(&nameLength, at + 12, 2);
        if (at + 14 + nameLength > end)
            break;
        const std::string_view name(reinterpret_cast<const char*>(at + 14), nameLength);
        if (name == "SERVERTIME")
            found = counter;
        at += (14 + nameLength + 3) & ~size_t(3);
    }
    std::free(list);
    return found;
}

int64_t CounterValue(xcb_connection_t* connection, xcb_sync_counter_t counter) {
    xcb_sync_query_counter_reply_t* reply = xcb_sync_query_counter_reply(
        connection, xcb_sync_query_counter(connection, counter), nullptr);
    if (reply == nullptr)
        return -1;
    const int64_t value =
        int64_t(uint64_t(uint32_t(reply->counter_value.hi)) << 32 | reply->counter_value.lo);
    std::free(reply);
    return value;
}

// Whether `window` is known on `connection` with `size`: the same server
// as the connection that made it.
bool SeesWindow(xcb_connection_t* connection, xcb_window_t window, QSize size) {
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
    const bool seen =
        geometry != nullptr && geometry->width == size.width() && geometry->height == size.height();
    std::free(geometry);
    return seen;
}

}  // namespace

std::unique_ptr<XcbTimedStrip> XcbTimedStrip::Start(XcbSurface& surface, QSize size, int intervalMs,
                                                    FrameStart start) {
    if (surface.strip_ == 0 || !surface.Ready() || size.isEmpty() || intervalMs <= 0)
        return nullptr;
    std::unique_ptr<XcbTimedStrip> timed(new XcbTimedStrip);
    timed->own_ = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(timed->own_) != 0)
        return nullptr;
    timed->counter_ = ServerTimeCounter(timed->own_);
    if (timed->counter_ == 0)
        return nullptr;

    // The window over the surface's shows frame 0 from the start; it takes
    // no events, so the pointer and its clicks reach the surface's window.
    xcb_connection_t* shared = surface.connection_;
    timed->shared_ = shared;
    timed->window_ = xcb_generate_id(shared);
    const uint32_t background[] = {XCB_BACK_PIXMAP_NONE};
    xcb_create_window(shared, XCB_COPY_FROM_PARENT, timed->window_, surface.window_, 0, 0,
                      uint16_t(size.width()), uint16_t(size.height()), 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXMAP,
                      background);
    xcb_map_window(shared, timed->window_);
    QueueStripFrame(shared, surface.strip_, surface.stripSize_, timed->window_, surface.gc_,
                    start(0), size);
    surface.FlushNow();
    // The other connection may use the window once the server has made it.
    std::free(xcb_get_input_focus_reply(shared, xcb_get_input_focus(shared), nullptr));
    if (!SeesWindow(timed->own_, timed->window_, size))
        return nullptr;

    timed->gc_ = xcb_generate_id(timed->own_);
    const uint32_t values[] = {0x000000, 0};
    xcb_create_gc(timed->own_, timed->gc_, timed->window_,
                  XCB_GC_FOREGROUND | XCB_GC_GRAPHICS_EXPOSURES, values);
    timed->serverStartMs_ = CounterValue(timed->own_, timed->counter_);
    timed->localStart_ = std::chrono::steady_clock::now();
    if (timed->serverStartMs_ < 0)
        return nullptr;
    timed->strip_ = surface.strip_;
    timed->stripSize_ = surface.stripSize_;
    timed->size_ = size;
    timed->intervalMs_ = intervalMs;
    timed->start_ = std::move(start);
    if (!timed->TopUp())
        return nullptr;
    return timed;
}

XcbTimedStrip::~XcbTimedStrip() {
    if (window_ != 0) {
        xcb_destroy_window(shared_, window_);
        xcb_flush(shared_);
    }
    // Frames still waiting in the server go to a window that is no more.
    if (own_ != nullptr)
        xcb_disconnect(own_);
}

int64_t XcbTimedStrip::FramesDue() const {
    return (std::chrono::steady_clock::now() - localStart_) /
           std::chrono::milliseconds(intervalMs_);
}

void XcbTimedStrip::AwaitServerTime(int64_t ms) {
    xcb_sync_waitcondition_t condition{};
    condition.trigger.counter = counter_;
    condition.trigger.wait_type = XCB_SYNC_VALUETYPE_ABSOLUTE;
    condition.trigger.wait_value.hi = int32_t(ms >> 32);
    condition.trigger.wait_value.lo = uint32_t(ms);
    condition.trigger.test_type = XCB_SYNC_TESTTYPE_POSITIVE_COMPARISON;
    // No CounterNotify event: a frame shown wakes nobody.
    condition.event_threshold.hi = INT32_MAX;
    condition.event_threshold.lo = UINT32_MAX;
    xcb_sync_await(own_, 1, &condition);
}

bool XcbTimedStrip::TopUp() {
    if (xcb_connection_has_error(own_) != 0)
        return false;
    // Reads what the server sent: errors of frames that found no window,
    // and the answers that say how far it has come.
    while (xcb_generic_event_t* event = xcb_poll_for_event(own_))
        std::free(event);
    while (!markers_.empty()) {
        void* reply = nullptr;
        xcb_generic_error_t* error = nullptr;
        if (xcb_poll_for_reply(own_, markers_.front().sequence, &reply, &error) == 0)
            break;
        std::free(reply);
        std::free(error);
        confirmed_ = markers_.front().frame;
        markers_.pop_front();
    }
    const int64_t due = FramesDue();
    if ((due - confirmed_) * intervalMs_ > kBehindMs + kAheadMs)
        return false;
    const int64_t wanted = due + kAheadMs / intervalMs_;
    if (wanted <= queued_)
        return true;
    for (int64_t frame = queued_ + 1; frame <= wanted; ++frame) {
        AwaitServerTime(serverStartMs_ + frame * intervalMs_);
        QueueStripFrame(own_, strip_, stripSize_, window_, gc_, start_(frame), size_);
    }
    queued_ = wanted;
    markers_.push_back({xcb_get_input_focus(own_).sequence, queued_});
    xcb_flush(own_);
    return xcb_connection_has_error(own_) == 0;
}

}  // namespace tavo::controls
