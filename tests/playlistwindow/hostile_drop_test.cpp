// Files that take long to open, dropped on the list: 4 GB sparse WAV files
// (a real head, then zeros) are opened and measured off the user-interface
// thread, so the window handles a click while they are still being opened,
// and every file of the drop still arrives in order.

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QMimeData>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include "play_list_fixture.h"

namespace tavo::playlist {
namespace {

using testing::MakeAudioFile;
using testing::PlayListFixture;

void Drop(PlayListFixture& f, const QStringList& paths) {
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls.append(QUrl::fromLocalFile(path));
    data.setUrls(urls);
    QWidget* target = f.window->ListBox->viewport();
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    QDropEvent drop(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
}

QString Sparse(const QTemporaryDir& dir, const QString& name) {
    const QString path = dir.filePath(name);
    QFile::remove(path);
    EXPECT_TRUE(QFile::copy(MakeAudioFile("hostile_head.wav"), path));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadWrite));
    EXPECT_TRUE(file.resize(4ll << 30));
    return path;
}

TEST(HostileDrops, SparseFilesAreOpenedWhileTheWindowAnswers) {
    PlayListFixture f;
    QTemporaryDir dir;
    const QString first = MakeAudioFile("hostile_first.mp3");
    f.tracks.AddTrack(first, 0);
    ASSERT_EQ(f.tracks.Count(), 1);
    const QStringList sparse{Sparse(dir, "s1.wav"), Sparse(dir, "s2.WAV")};
    const QString last = MakeAudioFile("hostile_last.ogg");
    Drop(f, {sparse[0], sparse[1], last});

    QWidget* list = f.window->ListBox->viewport();
    const QPoint firstRow(40, 10);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
        QCoreApplication::postEvent(
            list, new QMouseEvent(type, firstRow, list->mapToGlobal(firstRow), Qt::LeftButton,
                                  type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                  Qt::NoModifier));
    // One pass of the event loop handles the click; the files of the drop
    // are still being opened meanwhile.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(f.tracks.ItemIndex(), 0) << "the click waited for the drop";
    EXPECT_TRUE(f.window->DropInProgress());

    ASSERT_TRUE(f.FinishDrops());
    QStringList files;
    for (int line = 0; line < f.tracks.Count(); ++line)
        files << f.tracks.Tracks[size_t(line)].FileName;
    // Whether the library accepts the sparse files is its own choice; what
    // it accepts comes in the order of the drop, after the first line.
    ASSERT_GE(files.size(), 2);
    EXPECT_EQ(files.front(), first);
    EXPECT_EQ(files.back(), last);
    for (qsizetype i = 1; i + 1 < files.size(); ++i)
        EXPECT_TRUE(sparse.contains(files[i])) << files[i].toStdString();
}

// A hand-off from a second start goes through the same workers as a drop:
// its lines show at once and the event loop keeps running while the sparse
// file among them is measured.
TEST(HostileDrops, HandedSparseFileIsMeasuredWhileTheLoopRuns) {
    PlayListFixture f;
    f.transport.SetLineAdder([&f](const QStringList& files) {
        f.window->Drops().CancelAll();
        f.window->Drops().AddEntries(files);
    });
    QTemporaryDir dir;
    const QString first = MakeAudioFile("hostile_first.mp3");
    const QString sparse = Sparse(dir, "handed.wav");
    f.transport.PlayHandedFiles({first, sparse});
    ASSERT_EQ(f.tracks.Count(), 2);
    EXPECT_EQ(f.tracks.Tracks[0].FileName, first);
    EXPECT_EQ(f.tracks.Tracks[1].FileName, sparse);
    EXPECT_EQ(f.transport.CurrentTrack(), 0);
    EXPECT_EQ(f.tracks.ItemIndex(), 0);
    EXPECT_TRUE(f.window->DropInProgress());

    int turnsWhileMeasuring = 0;
    QTimer turn;
    turn.setInterval(0);
    QObject::connect(&turn, &QTimer::timeout, [&] {
        if (f.window->DropInProgress())
            ++turnsWhileMeasuring;
    });
    turn.start();
    ASSERT_TRUE(f.FinishDrops());
    turn.stop();
    EXPECT_GT(turnsWhileMeasuring, 0) << "the event loop waited for the measuring";
    ASSERT_GE(f.tracks.Count(), 1);
    EXPECT_EQ(f.tracks.Tracks[0].FileName, first);
    EXPECT_TRUE(f.tracks.Tracks[0].Measured);
}

}  // namespace
}  // namespace tavo::playlist
