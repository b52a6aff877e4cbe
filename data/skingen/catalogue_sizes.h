#pragma once
// Sizes the bundled skins take from the catalogue: a cut-out bitmap is made
// exactly as large as the rectangles cut from it, a whole-file picture as
// large as the control that shows it.

#include <QSize>
#include <string_view>

namespace tavo::skingen {

// The smallest size that holds every catalogue rectangle cut from `file`.
QSize CutBitmapSize(std::string_view file);
// The size of the control that shows the whole-file picture `file`; 0 where
// the control's size follows its window.
QSize ShownSize(std::string_view file);

}  // namespace tavo::skingen
