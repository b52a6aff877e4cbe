#pragma once
// All 22 bitmaps of one bundled skin, by file name.

#include <QImage>
#include <map>
#include <string>

#include "palette.h"

namespace tavo::skingen {

class SkinPictures {
  public:
    explicit SkinPictures(const Palette& palette);

    // Throws std::out_of_range for a file the skin does not have.
    const QImage& File(const std::string& name) const { return pictures_.at(name); }
    const std::map<std::string, QImage>& All() const { return pictures_; }

  private:
    std::map<std::string, QImage> pictures_;
};

}  // namespace tavo::skingen
