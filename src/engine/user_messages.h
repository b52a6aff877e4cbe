#pragma once
// Modal messages the player shows to the user. Behind an interface so that
// start-up code can be tested without a display.

#include <QString>

namespace tavo::engine {

class UserMessages {
  public:
    enum class Icon { None, Information, Warning, Error };

    virtual ~UserMessages() = default;

    // The error box: caption "Ошибка!", error icon, an OK button, no owner.
    virtual void ShowError(const QString& text) = 0;
    // A box with an OK button and no owner window.
    virtual void ShowMessage(const QString& text, const QString& caption, Icon icon) = 0;
};

}  // namespace tavo::engine
