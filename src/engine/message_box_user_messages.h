#pragma once
// UserMessages shown as modal QMessageBox dialogs.

#include "engine/user_messages.h"

namespace tavo::engine {

class MessageBoxUserMessages : public UserMessages {
  public:
    void ShowError(const QString& text) override;
    void ShowMessage(const QString& text, const QString& caption, Icon icon) override;
};

}  // namespace tavo::engine
