#pragma once
// Files dropped on the playlist, added from the event loop a slice at a time
// so that the window keeps painting and answering while a long drop runs.
// Drops are handled in the order they arrive: a drop made while another is
// still being added waits for it. A dropped ".lnk" shortcut (any letter case)
// adds its target; folders, missing and unopenable files are skipped by
// AddTrack without a word.

#include <QObject>
#include <QStringList>
#include <QTimer>
#include <chrono>
#include <deque>

namespace tavo::playlist {

class TrackList;

class DropQueue : public QObject {
    Q_OBJECT
  public:
    explicit DropQueue(TrackList& tracks, QObject* parent = nullptr);

    // Queues the paths of one drop, in their order.
    void Enqueue(QStringList paths);
    bool Busy() const { return !drops_.empty(); }

    // How long one slice may add files before the event loop runs again; a
    // slice adds at least one file.
    void SetSliceBudget(std::chrono::milliseconds budget) { budget_ = budget; }

  signals:
    // The last file of one drop has been handled.
    void dropAdded();

  private:
    void RunSlice();
    void AddOne(const QString& path);

    TrackList& tracks_;
    std::deque<QStringList> drops_;
    qsizetype next_ = 0;  // index into drops_.front()
    QTimer slice_;
    std::chrono::milliseconds budget_{10};
};

}  // namespace tavo::playlist
