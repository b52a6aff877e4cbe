// The player's windows as a taskbar sees them: the real player on an X
// server of the test's own with a window manager (openbox), read back with
// xprop.

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <map>

#include "player_process.h"

namespace tavo::testing {
namespace {

class TaskbarTest : public ::testing::Test {
  protected:
    void SetUp() override {
        server_.start("Xvfb",
                      {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
        ASSERT_TRUE(server_.waitForStarted(kGuardMs));
        QByteArray number;
        ASSERT_TRUE(WaitUntil([&] {
            server_.waitForReadyRead(100);
            number += server_.readAllStandardOutput();
            return number.contains('\n');
        }));
        display_ = ":" + QString::fromLatin1(number.trimmed());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", display_);
        manager_.setProcessEnvironment(env);
        manager_.start("openbox", {});
        ASSERT_TRUE(manager_.waitForStarted(kGuardMs));
        // The manager has taken the screen once it names itself on the root.
        ASSERT_TRUE(WaitUntil([&] {
            return Xprop({"-root", "_NET_SUPPORTING_WM_CHECK"}).contains("window id");
        }));
    }
    void TearDown() override {
        // Killed, not ended: an ending player would save its settings.
        for (QProcess* process : {&player_, &manager_, &server_}) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(5000);
            }
        }
    }
    QString Xprop(const QStringList& arguments) const {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", display_);
        process.setProcessEnvironment(env);
        process.start("xprop", arguments);
        process.waitForFinished(kGuardMs);
        return QString::fromUtf8(process.readAllStandardOutput());
    }
    // The windows the manager manages, by id.
    QStringList Clients() const {
        const QString list = Xprop({"-root", "_NET_CLIENT_LIST"});
        QStringList ids;
        for (const auto& match :
             QRegularExpression("0x[0-9a-f]+").globalMatch(list.section('#', 1)))
            ids.append(match.captured());
        return ids;
    }

    PlayerFolder folder_;
    QProcess server_;
    QProcess manager_;
    QProcess player_;
    QString display_;
};

TEST_F(TaskbarTest, OneTaskbarEntryAndTavosIconOnEveryWindow) {
    QProcessEnvironment env = folder_.Environment(false);
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("DISPLAY", display_);
    player_.setProcessEnvironment(env);
    player_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    player_.start(folder_.Binary(), {});
    ASSERT_TRUE(player_.waitForStarted(kGuardMs));

    std::map<QString, QString> byTitle;  // title -> window id
    auto titles = [&] {
        byTitle.clear();
        for (const QString& id : Clients()) {
            const auto name = QRegularExpression("_NET_WM_NAME\\(UTF8_STRING\\) = \"(.*)\"")
                                  .match(Xprop({"-id", id, "_NET_WM_NAME"}));
            if (name.hasMatch())
                byTitle[name.captured(1)] = id;
        }
        return byTitle.size() == 3;
    };
    ASSERT_TRUE(WaitUntil(titles)) << byTitle.size();
    // The titles are the windows' captions alone.
    ASSERT_EQ(byTitle.count("Tavo - Media Player"), 1u);
    ASSERT_EQ(byTitle.count("TavoPlayList"), 1u);
    ASSERT_EQ(byTitle.count("EqForm"), 1u);
    const QString main = byTitle["Tavo - Media Player"];

    for (const auto& [title, window] : byTitle) {
        // A named copy: clang before 16 cannot capture a structured binding.
        const QString id = window;
        SCOPED_TRACE(title.toStdString());
        const bool owned = id != main;
        // Written after the showing: wait for the manager to have applied it.
        EXPECT_TRUE(WaitUntil([&] {
            const QString state = Xprop({"-id", id, "_NET_WM_STATE"});
            return state.contains("_NET_WM_STATE_SKIP_TASKBAR") == owned &&
                   state.contains("_NET_WM_STATE_SKIP_PAGER") == owned;
        })) << Xprop({"-id", id, "_NET_WM_STATE"}).toStdString();
        const QString transient = Xprop({"-id", id, "WM_TRANSIENT_FOR"});
        if (owned) {
            EXPECT_TRUE(transient.contains(QStringLiteral("window id # ") + main))
                << transient.toStdString();
        } else {
            EXPECT_FALSE(transient.contains("window id")) << transient.toStdString();
        }
        const QString icon = Xprop({"-id", id, "-notype", "_NET_WM_ICON"});
        EXPECT_TRUE(icon.contains("Icon (16 x 16)")) << icon.left(200).toStdString();
        EXPECT_TRUE(icon.contains("Icon (48 x 48)")) << icon.left(200).toStdString();
    }
}

}  // namespace
}  // namespace tavo::testing
