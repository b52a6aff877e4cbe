// The process entry: a second start hands its command line to the running
// player and ends; the first start becomes the player.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QList>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>

#include "platform/app_dir.h"
#include "platform/hand_off_frame.h"
#include "platform/instance_channel.h"
#include "platform/runtime_folder.h"
#include "platform/shared_object.h"
#include "startup/player_entry.h"

namespace {

using tavo::platform::InstanceChannel;

void Warn(const QString& text) {
    std::fprintf(stderr, "tavo: %s\n", qPrintable(text));
}

}  // namespace

int main(int argc, char** argv) {
    QList<QByteArray> arguments;
    for (int i = 1; i < argc; ++i) {
        arguments.push_back(QByteArray(argv[i]));
    }

    // Settled before the application object exists, so that a second start
    // needs no display and shows nothing.
    std::optional<InstanceChannel> channel;
    if (const auto folder = tavo::platform::UserRuntimeFolder()) {
        channel.emplace(*folder);
        const QByteArray text =
            tavo::platform::HandOffTextFor(arguments, QFile::encodeName(QDir::currentPath()));
        switch (channel->Claim(text)) {
            case InstanceChannel::Role::HandedOff:
                return 0;
            case InstanceChannel::Role::Failed:
                Warn(channel->Error());
                return 1;
            case InstanceChannel::Role::Primary:
                break;
        }
    } else {
        Warn(
            QStringLiteral("no private runtime folder; running without the single-instance "
                           "hand-off"));
    }

    // This start is the player: it is loaded from the player's own folder.
    const QString module = tavo::platform::AppDir::OfRunningProgram().PlayerModule();
    const std::string path = QFile::encodeName(module).toStdString();
    const std::string folder = std::filesystem::path(path).parent_path().string();
    std::string error;
    // Never unloaded: its threads run until the process ends.
    const tavo::platform::SharedObject player = tavo::platform::SharedObject::Open(
        path, folder, tavo::platform::SharedObject::Unload::Never, error);
    const auto entry = player ? reinterpret_cast<tavo::startup::PlayerEntry>(
                                    player.Symbol(tavo::startup::kPlayerEntry))
                              : nullptr;
    if (!entry) {
        Warn(QStringLiteral("cannot start the player: %1")
                 .arg(error.empty() ? module + QStringLiteral(" has no player in it")
                                    : QString::fromStdString(error)));
        return 1;
    }
    return entry(argc, argv, &channel);
}
