#pragma once
// What the playlist window's media and volume keys reach: the main window's
// Next and Previous commands and its volume slider. The main window sets it
// once it is built.

namespace tavo::playlist {

class PlayListCommands {
  public:
    virtual ~PlayListCommands() = default;

    virtual void NextTrack() = 0;
    virtual void PreviousTrack() = 0;
    // Moves the volume slider's knob by `delta` percent; the output volume
    // is left as it is.
    virtual void VolumeStep(int delta) = 0;
};

}  // namespace tavo::playlist
