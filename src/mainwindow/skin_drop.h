#pragma once
// Classic skins dropped on a window: a drop whose files are all .wsz archives
// is taken here and handed on; any other drop goes on to the window.

#include <QObject>
#include <QStringList>
#include <functional>

class QMimeData;

namespace tavo::mainwindow {

class SkinDrop : public QObject {
  public:
    explicit SkinDrop(std::function<void(const QString& archive)> apply, QObject* parent = nullptr)
        : QObject(parent), apply_(std::move(apply)) {}

    // The local .wsz files of `data` when it holds nothing else.
    static QStringList Archives(const QMimeData* data);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::function<void(const QString&)> apply_;
};

}  // namespace tavo::mainwindow
