#pragma once
// A folder of placeholder audio files for the engine's tests.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>
#include <vector>

namespace tavo::testing {

// Empty files that the recording fake "opens"; only their existence counts.
class FileFolder {
  public:
    // Creates `name` and returns its full path.
    QString Make(const QString& name) {
        const QString path = Path(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        return path;
    }
    QString Path(const QString& name) const { return dir_.filePath(name); }
    std::string Prefix() const { return QDir(dir_.path()).path().toStdString() + "/"; }

    // `calls` with this folder's prefix removed from every path.
    std::vector<std::string> Strip(const std::vector<std::string>& calls) const {
        std::vector<std::string> out;
        const std::string prefix = Prefix();
        for (std::string call : calls) {
            for (size_t at = call.find(prefix); at != std::string::npos; at = call.find(prefix))
                call.erase(at, prefix.size());
            out.push_back(call);
        }
        return out;
    }

  private:
    QTemporaryDir dir_;
};

}  // namespace tavo::testing
