/*
 * Reads bitmap sizes from the skin catalogue; a file it doesn't list yields an invalid size.
 */
#include "catalogue_sizes.h"

#include "skins/skin_catalogue.h"

namespace tavo::skingen {

using skins::SkinCatalogue;

QSize CutBitmapSize(std::string_view file) {
    QSize size;
    for (const skins::CatalogueCut& cut : SkinCatalogue::AllCuts()) {
        if (cut.File == file) {
            // The far edges count, offset included: cuts ending at (30, 10) and (20, 40) need 30 x
            // 40.
            size = size.expandedTo(QSize(cut.Source.Right, cut.Source.Bottom));
        }
    }
    return size;
}

QSize ShownSize(std::string_view file) {
    for (const skins::WholeFilePicture& picture : SkinCatalogue::WholeFiles) {
        if (picture.File == file) {
            return QSize(picture.ShownWidth, picture.ShownHeight);
        }
    }
    return {};
}

}  // namespace tavo::skingen
