#pragma once
// A UserMessages fake that lists the boxes it was asked to show.

#include <QString>
#include <vector>

#include "engine/user_messages.h"

namespace tavo::testing {

class RecordingUserMessages : public engine::UserMessages {
  public:
    struct Box {
        QString text;
        QString caption;
        Icon icon = Icon::None;
        bool operator==(const Box&) const = default;
    };

    std::vector<Box> boxes;

    void ShowError(const QString& text) override {
        boxes.push_back({text, QStringLiteral("Ошибка!"), Icon::Error});
    }
    void ShowMessage(const QString& text, const QString& caption, Icon icon) override {
        boxes.push_back({text, caption, icon});
    }
};

}  // namespace tavo::testing
