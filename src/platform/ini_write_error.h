#pragma once
// The error raised when an ini file cannot be written.

#include <QString>
#include <stdexcept>

namespace tavo::platform {

class IniWriteError : public std::runtime_error {
  public:
    explicit IniWriteError(const QString& path)
        : std::runtime_error(QStringLiteral("Unable to write to %1").arg(path).toStdString()),
          path_(path) {}

    const QString& Path() const { return path_; }

  private:
    QString path_;
};

}  // namespace tavo::platform
