#include "playlistwindow/drop_queue.h"

#include <malloc.h>
#include <QElapsedTimer>
#include <QThread>
#include <algorithm>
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
          serials(size_t(paths.size())),
          applied(size_t(paths.size())),
          ready(std::make_unique<std::atomic<bool>[]>(size_t(paths.size()))),
          claimed(std::make_unique<std::atomic<bool>[]>(size_t(paths.size()))) {}
    const QStringList paths;
    std::vector<std::optional<TMusicInfo>> results;
    // Read and written by the user-interface thread only.
    std::vector<uint64_t> serials;  // the line of each path, once shown
    qsizetype shown = 0;            // paths with a line
    qsizetype settled = 0;          // shown lines measured or removed
    int nextLine = 0;               // where the line of path `settled` should be
    qsizetype aheadOfTurn = -1;     // the path asked for by MeasureFirst
    std::vector<bool> applied;      // settled ahead of its turn
    std::unique_ptr<std::atomic<bool>[]> ready;
    // Set by the worker that measures path i.
    std::unique_ptr<std::atomic<bool>[]> claimed;
    // A path to measure before the next in order, -1 when none.
    std::atomic<qsizetype> first{-1};
    std::atomic<qsizetype> nextToMeasure{0};
    std::atomic<bool> cancelled{false};
    bool showOnly = false;  // the slice stops once every line is shown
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

void DropQueue::AddEntries(QStringList entries) {
    entries.removeAll(QString());
    if (entries.isEmpty())
        return;
    const bool idle = drops_.empty();
    auto drop = std::make_shared<Drop>(std::move(entries));
    drops_.push_back(drop);
    StartMeasuring(drop);
    if (!idle) {
        slice_.start();
        return;
    }
    // The lines are cheap to show: every one of them goes in now.
    const std::chrono::milliseconds budget = budget_;
    budget_ = std::chrono::hours(1);
    drop->showOnly = true;
    RunSlice();
    drop->showOnly = false;
    budget_ = budget;
    slice_.start();
}

void DropQueue::CancelAll() {
    for (const auto& drop : drops_)
        drop->cancelled = true;
    drops_.clear();
    slice_.stop();
}

void DropQueue::StartMeasuring(const std::shared_ptr<Drop>& drop) {
    const int threads = int(std::min<qsizetype>(workers_.maxThreadCount(), drop->paths.size()));
    for (int i = 0; i < threads; ++i)
        workers_.start([this, drop] { MeasureSome(*drop); });
}

void DropQueue::MeasureSome(Drop& drop) {
    audio::AudioLibrary& audio = tracks_.Audio();
    for (;;) {
        qsizetype index = drop.first.exchange(-1);
        if (index < 0)
            index = drop.nextToMeasure.fetch_add(1);
        if (index >= drop.paths.size() || drop.cancelled)
            return;
        if (drop.claimed[size_t(index)].exchange(true))
            continue;
        drop.results[size_t(index)] = MeasureTrack(audio, drop.paths[index]);
        drop.ready[size_t(index)].store(true, std::memory_order_release);
        if (!wakePosted_.exchange(true))
            QMetaObject::invokeMethod(this, &DropQueue::Wake, Qt::QueuedConnection);
    }
}

void DropQueue::MeasureFirst(int line) {
    if (drops_.empty() || line < 0 || line >= tracks_.Count())
        return;
    Drop& drop = *drops_.front();
    const uint64_t serial = tracks_.Tracks[size_t(line)].Serial;
    const auto shown = drop.serials.begin() + drop.shown;
    const auto found = std::lower_bound(drop.serials.begin(), shown, serial);
    if (found == shown || *found != serial)
        return;
    const qsizetype index = found - drop.serials.begin();
    if (drop.claimed[size_t(index)].load())
        return;
    drop.aheadOfTurn = index;
    // The workers are all busy while any path is unclaimed; the next one
    // free takes this path.
    drop.first = index;
}

void DropQueue::Settle(Drop& drop, qsizetype index) {
    const size_t at = size_t(index);
    std::optional<TMusicInfo>& measured = drop.results[at];
    const int line = tracks_.LineOf(drop.serials[at], drop.nextLine);
    if (line >= 0 && measured) {
        tracks_.MeasureLine(line, std::move(*measured));
        drop.nextLine = line + 1;
    } else if (line >= 0) {
        tracks_.RemoveLine(line);
        drop.nextLine = line;
    }
    measured.reset();
}

void DropQueue::Wake() {
    wakePosted_ = false;
    if (!slice_.isActive())
        slice_.start();
}

void DropQueue::RunSlice() {
    QElapsedTimer clock;
    clock.start();
    const qint64 budgetNs = std::chrono::nanoseconds(budget_).count();
    // Each slice makes at least one step.
    bool stepped = false;
    auto inBudget = [&] { return !stepped || clock.nsecsElapsed() < budgetNs; };
    while (!drops_.empty() && inBudget()) {
        Drop& drop = *drops_.front();
        const qsizetype count = drop.paths.size();
        if (drop.shown < count) {
            if (drop.shown == 0) {
                drop.nextLine = tracks_.Count();
                tracks_.Tracks.reserve(size_t(tracks_.Count() + count + 1));
            }
            while (drop.shown < count && inBudget()) {
                drop.serials[size_t(drop.shown)] = tracks_.AppendUnmeasured(drop.paths[drop.shown]);
                ++drop.shown;
                stepped = true;
            }
            if (drop.shown == count)
                emit linesShown();
            if (drop.showOnly)
                return;
            continue;
        }
        const qsizetype ahead = drop.aheadOfTurn;
        if (ahead >= 0 && drop.ready[size_t(ahead)].load(std::memory_order_acquire)) {
            drop.aheadOfTurn = -1;
            if (ahead >= drop.settled && !drop.applied[size_t(ahead)]) {
                const int resume = drop.nextLine;
                Settle(drop, ahead);
                drop.applied[size_t(ahead)] = true;
                drop.nextLine = resume;
            }
        }
        bool waiting = false;
        while (drop.settled < count && inBudget()) {
            const size_t at = size_t(drop.settled);
            if (!drop.ready[at].load(std::memory_order_acquire)) {
                waiting = true;  // a worker wakes the queue once it is measured
                break;
            }
            if (!drop.applied[at])
                Settle(drop, drop.settled);
            ++drop.settled;
            stepped = true;
        }
        if (waiting)
            return;
        if (drop.settled == count) {
            drops_.pop_front();
            // The workers' scratch memory goes back to the system.
            malloc_trim(0);
            emit dropAdded();
        }
    }
    if (!drops_.empty())
        slice_.start();
}

}  // namespace tavo::playlist
