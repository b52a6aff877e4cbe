#include "playlistwindow/drop_queue.h"

#include <QElapsedTimer>

#include "platform/shell_link.h"
#include "playlist/file_name_parts.h"
#include "playlist/track_list.h"

namespace tavo::playlist {

DropQueue::DropQueue(TrackList& tracks, QObject* parent) : QObject(parent), tracks_(tracks) {
    slice_.setSingleShot(true);
    slice_.setInterval(0);
    connect(&slice_, &QTimer::timeout, this, &DropQueue::RunSlice);
}

void DropQueue::Enqueue(QStringList paths) {
    drops_.push_back(std::move(paths));
    slice_.start();
}

void DropQueue::AddOne(const QString& path) {
    // The path keeps its letter case: another case would name another file.
    const QString file = ExtIs(FileExt(path), ".lnk") ? platform::ResolveShortcut(path) : path;
    if (!file.isEmpty())
        tracks_.AddTrack(file, tracks_.Count());
}

void DropQueue::RunSlice() {
    QElapsedTimer clock;
    clock.start();
    bool first = true;
    const qint64 budgetNs = std::chrono::nanoseconds(budget_).count();
    while (!drops_.empty() && (first || clock.nsecsElapsed() < budgetNs)) {
        const QStringList& drop = drops_.front();
        if (next_ < drop.size()) {
            AddOne(drop[next_++]);
            first = false;
        }
        if (next_ >= drop.size()) {
            drops_.pop_front();
            next_ = 0;
            emit dropAdded();
        }
    }
    if (!drops_.empty())
        slice_.start();
}

}  // namespace tavo::playlist
