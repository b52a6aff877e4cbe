#pragma once
// The analyser settings a skin's skin.ini gives: colours of the spectrum bars
// and peaks, the oscilloscope and the level meter, and the place of the
// analyser surface. The level meter always goes directly under the analyser,
// so it has no place of its own here.

#include <QString>
#include <optional>

#include "skins/skin_color.h"

namespace tavo::skins {

struct AnalyzerSettings {
    // Unset values leave the analyser as it is.
    std::optional<SkinColor> SpectrumPenColor;
    std::optional<SkinColor> SpectrumPeakColor;
    std::optional<SkinColor> OscilloscopePenColor;
    std::optional<SkinColor> LevelsPenColor;
    std::optional<int> PosX;
    std::optional<int> PosY;
    // The conversion error that ended the reading; everything after the key
    // that failed is unset, and the level meter is not moved.
    std::optional<QString> Error;

    // Reads `folder` + "skin.ini". The four colour keys carry their text from
    // key to key: a missing key repeats the text of the one before it. PosX and
    // PosY count when they are integers of 0 or more.
    static AnalyzerSettings Read(const QString& folder);

    // Throws SkinColorError with the message of Error, if any.
    void RaiseIfFailed() const;
};

}  // namespace tavo::skins
