#pragma once
// The player as a module (libtavo-player.so) of the process entry. A second
// start only hands its command line over: it needs neither Qt's windowing
// libraries nor anything else the player links, so the entry links Qt Core
// and Network alone and loads the player only when it is to run.

#include <optional>

#include "platform/instance_channel.h"

namespace tavo::startup {

inline constexpr char kPlayerEntry[] = "tavo_player_main";

// Runs the player to its end and returns the exit status. `channel` holds the
// claimed single-instance channel (empty without a private runtime folder);
// the player listens on it.
using PlayerEntry = int (*)(int argc, char** argv,
                            std::optional<platform::InstanceChannel>* channel);

}  // namespace tavo::startup
