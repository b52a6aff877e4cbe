#pragma once
// A player folder for add-on tests: a private AppDir with Plugins/, into
// which the tests copy the recording add-ons under the names they need.

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <string>

#include "support/addon_call_log.h"

namespace tavo::testing {

class AddonFolder {
  public:
    AddonFolder() {
        QDir(dir_.path()).mkpath(QStringLiteral("Plugins"));
        AddonCallLog().clear();
        SetAddonRunHook(nullptr);
    }
    QString AppDir() const { return dir_.path() + '/'; }
    std::string Plugins() const { return (AppDir() + QStringLiteral("Plugins/")).toStdString(); }

    // Copies the recording add-on `variant` (for example "first") to
    // Plugins/`name`.
    void Install(const QString& name, const QString& variant) const {
        Copy(QStringLiteral(TAVO_TEST_ADDON_DIR "/recording_") + variant + ".so", name);
    }
    void Copy(const QString& from, const QString& name) const {
        QFile::copy(from, AppDir() + "Plugins/" + name);
    }
    void Write(const QString& name, const QByteArray& bytes) const {
        QFile file(AppDir() + "Plugins/" + name);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }

  private:
    QTemporaryDir dir_;
};

}  // namespace tavo::testing
