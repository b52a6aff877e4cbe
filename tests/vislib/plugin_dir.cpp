/*
 * Builds a temporary plug-in folder and fills it with copies of built libraries or with files of
 * given bytes. Add and Write throw when the file cannot be made, so a test stops at its setup.
 * LogOf then reaches into a plug-in that is already loaded, so it must follow the load.
 */
#include "plugin_dir.h"

#include <dlfcn.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <functional>
#include <stdexcept>

namespace tavo::vislib::testing {

PluginDir::PluginDir() {
    QDir(dir_.path()).mkpath(QStringLiteral("WinampPlugins"));
}

std::string PluginDir::AppDir() const {
    return dir_.path().toStdString() + "/";
}
std::string PluginDir::Path() const {
    return AppDir() + "WinampPlugins/";
}

std::string PluginDir::Add(const std::string& builtFile, const std::string& name) const {
    const std::string path = Path() + name;
    // `name` may lead through folders that do not exist yet, even "../" ones beside the plug-in
    // folder.
    QDir().mkpath(QFileInfo(QString::fromStdString(path)).path());
    // QFile::copy does not overwrite, so adding the same name twice throws.
    if (!QFile::copy(QString::fromStdString(builtFile), QString::fromStdString(path)))
        throw std::runtime_error("cannot copy " + builtFile);
    // Whatever the umask, the host refuses files that anyone may write.
    QFile::setPermissions(QString::fromStdString(path), QFile::ReadOwner | QFile::WriteOwner |
                                                            QFile::ExeOwner | QFile::ReadGroup |
                                                            QFile::ExeGroup | QFile::ReadOther |
                                                            QFile::ExeOther);
    return path;
}

std::string PluginDir::AddAlpha(const std::string& name) const {
    return Add(TAVO_RECORDING_ALPHA, name);
}
std::string PluginDir::AddBeta(const std::string& name) const {
    return Add(TAVO_RECORDING_BETA, name);
}

std::string PluginDir::Write(const std::string& name, const std::string& bytes) const {
    const std::string path = Path() + name;
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes.data(), qint64(bytes.size())) < 0)
        throw std::runtime_error("cannot write " + path);
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    return path;
}

RecordingLog& LogOf(const std::string& path) {
    // RTLD_NOLOAD finds the library only if it is loaded already, so asking for a log never loads
    // a plug-in.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle == nullptr)
        throw std::runtime_error("not loaded: " + path);
    auto log = reinterpret_cast<RecordingLogFunction>(dlsym(handle, "recordingLog"));
    // This drops just the reference taken above. The returned log belongs to the plug-in and is
    // valid only while something else keeps it loaded.
    dlclose(handle);
    if (log == nullptr)
        throw std::runtime_error("no log in " + path);
    return *log();
}

}  // namespace tavo::vislib::testing
