// Where dropped files are opened: on worker threads, never on the
// user-interface thread, so that a file that takes long to open (a 4 GB
// sparse WAV, a slow disk) never holds up the windows. The fake library
// opens each file slowly and notes the thread it was called on.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <mutex>
#include <set>
#include <thread>

#include "playlist/track_list.h"
#include "playlistwindow/drop_queue.h"
#include "support/recording_audio_library.h"

namespace tavo::playlist {
namespace {

using namespace tavo::audio;
using tavo::testing::RecordingAudioLibrary;

// The fake, safe to call from several threads, with a slow open.
class SlowOpeningLibrary : public RecordingAudioLibrary {
  public:
    HSTREAM StreamCreateFile(bool mem, const std::string& file, QWORD offset, QWORD length,
                             DWORD flags) override {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        std::lock_guard lock(mutex_);
        openedOn.insert(QThread::currentThread());
        return RecordingAudioLibrary::StreamCreateFile(mem, file, offset, length, flags);
    }
    bool ChannelGetInfo(DWORD handle, CHANNELINFO* info) override {
        std::lock_guard lock(mutex_);
        return RecordingAudioLibrary::ChannelGetInfo(handle, info);
    }
    QWORD ChannelGetLength(DWORD handle, DWORD mode) override {
        std::lock_guard lock(mutex_);
        return RecordingAudioLibrary::ChannelGetLength(handle, mode);
    }
    double ChannelBytes2Seconds(DWORD handle, QWORD pos) override {
        std::lock_guard lock(mutex_);
        return RecordingAudioLibrary::ChannelBytes2Seconds(handle, pos);
    }
    QWORD StreamGetFilePosition(HSTREAM handle, DWORD mode) override {
        std::lock_guard lock(mutex_);
        return RecordingAudioLibrary::StreamGetFilePosition(handle, mode);
    }
    bool StreamFree(HSTREAM handle) override {
        std::lock_guard lock(mutex_);
        return RecordingAudioLibrary::StreamFree(handle);
    }
    std::set<QThread*> openedOn;

  private:
    std::mutex mutex_;
};

TEST(DropThreads, FilesOpenOffTheWindowThreadAndTheLoopRunsMeanwhile) {
    SlowOpeningLibrary audio;
    audio.Init(0, 44100, 0, nullptr);
    TrackList tracks(audio);
    QTemporaryDir dir;
    QStringList files;
    for (const char* name : {"a.mp3", "b.wav", "c.ogg", "d.mp3"}) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        files << file.fileName();
    }
    auto queue = std::make_unique<DropQueue>(tracks);
    queue->Enqueue(files);

    // A timer of the window thread fires while the first files are opened.
    bool fired = false;
    int linesWhenFired = -1;
    QTimer::singleShot(20, [&] {
        fired = true;
        linesWhenFired = tracks.Count();
    });
    QDeadlineTimer guard(10000);
    while (queue->Busy() && !guard.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_FALSE(queue->Busy());
    EXPECT_TRUE(fired);
    EXPECT_EQ(linesWhenFired, 0) << "the timer waited for an open";

    EXPECT_EQ(tracks.Count(), 4);
    for (int line = 0; line < 4; ++line)
        EXPECT_EQ(tracks.Tracks[size_t(line)].FileName, files[line]);
    EXPECT_FALSE(audio.openedOn.empty());
    EXPECT_EQ(audio.openedOn.count(QThread::currentThread()), 0u);
}

TEST(DropThreads, AQueueEndedMidDropWaitsForItsWorkers) {
    SlowOpeningLibrary audio;
    audio.Init(0, 44100, 0, nullptr);
    TrackList tracks(audio);
    QTemporaryDir dir;
    QStringList files;
    for (int i = 0; i < 40; ++i) {
        QFile file(dir.filePath(QString("%1.mp3").arg(i)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        files << file.fileName();
    }
    auto queue = std::make_unique<DropQueue>(tracks);
    queue->Enqueue(files);
    QCoreApplication::processEvents();
    queue.reset();  // no worker may outlive it: the library goes next
    EXPECT_LT(tracks.Count(), 40);
}

}  // namespace
}  // namespace tavo::playlist
