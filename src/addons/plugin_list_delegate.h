#pragma once
// Draws the items of the add-on list: 40 pixels high, the add-on's name in
// bold and "Автор: " with its author below, on white when selected and on
// money green otherwise.

#include <QFont>
#include <QStyle>
#include <QStyledItemDelegate>

namespace tavo::addons {

class AddonHost;

class PluginListDelegate : public QStyledItemDelegate {
    Q_OBJECT
  public:
    static constexpr int ItemHeight = 40;

    // `host` outlives the delegate; `font` is the list's own.
    PluginListDelegate(AddonHost& host, const QFont& font, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Draws item `index` (its name `name`) into `rect` of `painter`.
    void PluginListDrawItem(QPainter& painter, int index, const QString& name, const QRect& rect,
                            QStyle::State state) const;

  private:
    AddonHost& host_;
    QFont nameFont_;
    QFont authorFont_;
};

}  // namespace tavo::addons
