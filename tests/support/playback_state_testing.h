/*
 * Lets a test write to the playback state that a StreamPlayer or Transport exposes only for
 * reading: each setter fetches the state through Of, changes one value and then calls Announce.
 */
#pragma once
// Puts the playback state where a test's arrangement needs it, past the
// engine's commands.

#include "engine/playback_state.h"
#include "engine/stream_player.h"
#include "engine/transport.h"

namespace tavo::engine {

struct PlaybackStateTesting {
    // Casting const away is valid only as long as the owner's state object is not itself const.
    static PlaybackState& Of(const StreamPlayer& player) {
        return const_cast<PlaybackState&>(player.Playback());
    }
    static PlaybackState& Of(const Transport& transport) {
        return const_cast<PlaybackState&>(transport.Playback());
    }
    // The owner's type selects the Of overload, so one template serves both classes.
    template <typename Owner>
    static void SetCurrentTrack(Owner& owner, int32_t track) {
        Of(owner).SetCurrentTrack(track);
        Of(owner).Announce();
    }
    template <typename Owner>
    static void SetCurrentStream(Owner& owner, audio::HSTREAM stream) {
        Of(owner).SetCurrentStream(stream);
        Of(owner).Announce();
    }
    template <typename Owner>
    static void SetRepeatFlag(Owner& owner, bool on) {
        Of(owner).SetRepeatFlag(on);
        Of(owner).Announce();
    }
    template <typename Owner>
    static void SetRandomPlayFlag(Owner& owner, bool on) {
        Of(owner).SetRandomPlayFlag(on);
        Of(owner).Announce();
    }
};

}  // namespace tavo::engine
