// A test add-on whose Run leaves objects of its own classes behind: one
// child of the application object and one widget waiting for deleteLater.
// Their destructors log "ChildGone" and "WidgetGone" (support/addon_call_log.h).
#include <QCoreApplication>
#include <QObject>
#include <QWidget>

#include "support/addon_call_log.h"

namespace {

class LingeringChild : public QObject {
  public:
    using QObject::QObject;
    ~LingeringChild() override { AddonLogCall("objects", "ChildGone", 0); }
};

class LingeringWidget : public QWidget {
  public:
    ~LingeringWidget() override { AddonLogCall("objects", "WidgetGone", 0); }
};

const char* GetName() {
    return "Objects";
}

void Run() {
    AddonLogCall("objects", "Run", 0);
    new LingeringChild(QCoreApplication::instance());  // the application owns it
    (new LingeringWidget)->deleteLater();
    AddonLogRunHook();
    AddonLogCall("objects", "RunEnd", 0);
}

const TAddonInfo descriptor = {nullptr, nullptr, nullptr, nullptr, Run, nullptr, GetName};

}  // namespace

extern "C" TAVO_ADDON_EXPORT const TAddonInfo* Tavo_QueryAddon() {
    return &descriptor;
}

__attribute__((destructor)) static void Unloaded() {
    AddonLogCall("objects", "unload", 0);
}
