#include "playlistwindow/drop_queue.h"

#include <QElapsedTimer>
#include <QThread>
#include <optional>
#include <vector>

#include "platform/shell_link.h"
#include "playlist/expand_playlists.h"
#include "playlist/file_name_parts.h"
#include "playlist/track_list.h"

namespace tavo::playlist {

// One drop, shared by the queue and the workers that measure it. A worker
// writes result i and then sets ready[i]; the queue reads result i only once
// ready[i] is set.
struct DropQueue::Drop {
    explicit Drop(QStringList files)
        : paths(std::move(files)),
          results(size_t(paths.size())),
          ready(std::make_unique<std::atomic<bool>[]>(size_t(paths.size()))) {}
    const QStringList paths;
    std::vector<std::optional<TMusicInfo>> results;
    std::unique_ptr<std::atomic<bool>[]> ready;
    std::atomic<qsizetype> nextToMeasure{0};
    std::atomic<bool> cancelled{false};
};

DropQueue::DropQueue(TrackList& tracks, QObject* parent) : QObject(parent), tracks_(tracks) {
    slice_.setSingleShot(true);
    slice_.setInterval(0);
    connect(&slice_, &QTimer::timeout, this, &DropQueue::RunSlice);
    workers_.setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
}

DropQueue::~DropQueue() {
    for (const auto& drop : drops_)
        drop->cancelled = true;
    workers_.waitForDone();
}

void DropQueue::Enqueue(QStringList paths) {
    // The paths keep their letter case: another case would name another file.
    for (QString& path : paths) {
        if (ExtIs(FileExt(path), ".lnk"))
            path = platform::ResolveShortcut(path);
    }
    paths.removeAll(QString());
    auto drop = std::make_shared<Drop>(EntryPaths(ExpandPlaylists(paths)));
    drops_.push_back(drop);
    StartMeasuring(drop);
    slice_.start();
}

void DropQueue::StartMeasuring(const std::shared_ptr<Drop>& drop) {
    const int threads = int(std::min<qsizetype>(workers_.maxThreadCount(), drop->paths.size()));
    for (int i = 0; i < threads; ++i)
        workers_.start([this, drop] { MeasureSome(*drop); });
}

void DropQueue::MeasureSome(Drop& drop) {
    audio::AudioLibrary& audio = tracks_.Audio();
    for (;;) {
        const qsizetype index = drop.nextToMeasure.fetch_add(1);
        if (index >= drop.paths.size() || drop.cancelled)
            return;
        drop.results[size_t(index)] = MeasureTrack(audio, drop.paths[index]);
        drop.ready[size_t(index)].store(true, std::memory_order_release);
        if (!wakePosted_.exchange(true))
            QMetaObject::invokeMethod(this, &DropQueue::Wake, Qt::QueuedConnection);
    }
}

void DropQueue::Wake() {
    wakePosted_ = false;
    if (!slice_.isActive())
        slice_.start();
}

void DropQueue::RunSlice() {
    QElapsedTimer clock;
    clock.start();
    bool first = true;
    const qint64 budgetNs = std::chrono::nanoseconds(budget_).count();
    while (!drops_.empty() && (first || clock.nsecsElapsed() < budgetNs)) {
        Drop& drop = *drops_.front();
        if (next_ < drop.paths.size()) {
            if (!drop.ready[size_t(next_)].load(std::memory_order_acquire))
                return;  // a worker wakes the queue once it is measured
            std::optional<TMusicInfo>& measured = drop.results[size_t(next_++)];
            if (measured)
                tracks_.AppendMeasured(std::move(*measured), tracks_.Count());
            measured.reset();
            first = false;
        }
        if (next_ >= drop.paths.size()) {
            drops_.pop_front();
            next_ = 0;
            emit dropAdded();
        }
    }
    if (!drops_.empty())
        slice_.start();
}

}  // namespace tavo::playlist
