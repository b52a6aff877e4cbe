// libFuzzer target: the shell archive reader on arbitrary bytes. A damaged
// archive must end in ShellArchiveError, never in a crash, a read past the
// data or an allocation without bound.

#include <cstddef>
#include <cstdint>

#include "startup/shell_archive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray archive(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const char* name : {"splash.bmp", "hint.bmp"}) {
        try {
            tavo::startup::ReadShellArchiveEntry(archive, QByteArray(name));
        } catch (const tavo::startup::ShellArchiveError&) {
        }
    }
    return 0;
}
