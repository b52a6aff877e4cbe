#pragma once
// Files dropped on the playlist. They are opened and measured off the
// user-interface thread, on as many threads as the machine has cores and in
// list order; their lines are appended from the event loop a slice at a time,
// in the order of the drop, so that the window keeps painting and answering
// while a long drop runs and however long one file takes to open.
// Drops are handled in the order they arrive: a drop made while another is
// still being added waits for it. A dropped ".lnk" shortcut (any letter case)
// adds its target, a playlist file its entries; folders, missing and
// unopenable files are skipped without a word, as AddTrack skips them.

#include <QObject>
#include <QStringList>
#include <QThreadPool>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <deque>
#include <memory>

namespace tavo::playlist {

class TrackList;

class DropQueue : public QObject {
    Q_OBJECT
  public:
    explicit DropQueue(TrackList& tracks, QObject* parent = nullptr);
    // Stops the measuring and waits for the files being opened.
    ~DropQueue() override;

    // Queues the paths of one drop, in their order.
    void Enqueue(QStringList paths);
    bool Busy() const { return !drops_.empty(); }

    // How long one slice may append lines before the event loop runs again;
    // a slice appends at least one line when one is measured.
    void SetSliceBudget(std::chrono::milliseconds budget) { budget_ = budget; }

  signals:
    // The last file of one drop has been handled.
    void dropAdded();

  private:
    struct Drop;

    void StartMeasuring(const std::shared_ptr<Drop>& drop);
    void MeasureSome(Drop& drop);
    // Runs on the user-interface thread when a worker has measured a file.
    void Wake();
    void RunSlice();

    TrackList& tracks_;
    std::deque<std::shared_ptr<Drop>> drops_;
    qsizetype next_ = 0;  // the next line of drops_.front() to append
    QTimer slice_;
    std::chrono::milliseconds budget_{10};
    std::atomic<bool> wakePosted_{false};
    QThreadPool workers_;
};

}  // namespace tavo::playlist
