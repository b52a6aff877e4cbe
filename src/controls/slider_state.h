#pragma once
// What the seek and volume bars publish while their thumb is held; the status
// display reads it to replace the title line during a drag. One object, owned
// by the application and handed to both bars and to the status display.

#include <QString>

namespace tavo::controls {

struct SliderState {
    int SeekDragging = 0;    // 1 from a press on the seek bar until its release
    QString SeekTimeText;    // play time under the held seek thumb
    int VolumeDragging = 0;  // 1 from a press on the volume bar until its release
    QString VolumeText;      // the dragged volume in percent, "57"
};

}  // namespace tavo::controls
