/*
 * Hands skin bitmaps to the controls registered through On. PaintFrom looks each binding's control
 * up by name, so callbacks must be registered before it runs.
 */
#include "skins/skin_painter.h"

#include "skins/picture_cut.h"
#include "skins/skin_bitmap.h"

namespace tavo::skins {

QImage BindingPicture(const SkinBinding& binding, const QImage& file) {
    if (binding.WholeFile())
        return file;
    QImage picture = BlankPicture(QSize(binding.Source.Width(), binding.Source.Height()));
    CutPicture(file, binding.Source, picture);
    return picture;
}

// The key is only a view, so the name's characters must outlive the painter. A second call for a
// control replaces its callback.
void SkinPainter::On(std::string_view control, Paint paint) {
    paints_[control] = std::move(paint);
}

void SkinPainter::PaintFrom(const SkinDir& skin) const {
    std::string_view loadedName;
    QImage loaded;
    for (const SkinBinding& binding : SkinCatalogue::Bindings) {
        const auto paint = paints_.find(binding.Control);
        if (paint == paints_.end())
            continue;
        // Only consecutive uses share a load: files A, A, B, A are read three times.
        if (binding.File != loadedName) {
            // One work bitmap at a time.
            loaded = QImage();
            loaded = LoadSkinPicture(
                skin, QString::fromLatin1(binding.File.data(), qsizetype(binding.File.size())));
            loadedName = binding.File;
        }
        paint->second(binding, loaded);
    }
}

}  // namespace tavo::skins
