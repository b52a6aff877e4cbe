#include "addons/plugin_list_delegate.h"

#include <QPainter>

#include "addons/addon_host.h"

namespace tavo::addons {
namespace {

const QColor kMoneyGreen(0xC0, 0xDC, 0xC0);

}  // namespace

PluginListDelegate::PluginListDelegate(AddonHost& host, const QFont& font, QObject* parent)
    : QStyledItemDelegate(parent), host_(host), nameFont_(font), authorFont_(font) {
    // The name is emboldened by hand (drawn twice, see below): its letters
    // stand a pixel further apart to keep their gaps.
    nameFont_.setBold(false);
    nameFont_.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    authorFont_.setBold(false);
}

void PluginListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    PluginListDrawItem(*painter, index.row(), index.data(Qt::DisplayRole).toString(), option.rect,
                       option.state);
}

QSize PluginListDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    // No width of its own: an item is as wide as the list shows, so a
    // vertical scroll bar never brings a sideways one that would cut the
    // items' height.
    return QSize(0, ItemHeight);
}

void PluginListDelegate::PluginListDrawItem(QPainter& painter, int index, const QString& name,
                                            const QRect& rect, QStyle::State state) const {
    painter.save();
    painter.fillRect(rect, (state & QStyle::State_Selected) ? QColor(Qt::white) : kMoneyGreen);
    // MS Sans Serif is a face of bitmaps only: it has no bold, and its
    // glyphs keep their size whatever the painter's scale. The texts are
    // drawn one pixel per logical pixel on a picture that the painter then
    // enlarges whole, and the name is drawn twice, one pixel apart, as bold.
    QImage texts(rect.size(), QImage::Format_ARGB32_Premultiplied);
    texts.fill(Qt::transparent);
    {
        QPainter canvas(&texts);
        canvas.setPen(Qt::black);
        const QRect place(QPoint(0, 0), rect.size());
        const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;
        canvas.setFont(nameFont_);
        for (int left : {3, 4})
            canvas.drawText(place.adjusted(left, 0, 0, 0), flags, name);
        canvas.setFont(authorFont_);
        canvas.drawText(place.adjusted(3, 20, 0, 0), flags,
                        QStringLiteral("Автор: ") + QString::fromUtf8(host_.Author(index)));
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(rect.topLeft(), texts);
    painter.restore();
}

}  // namespace tavo::addons
