// libFuzzer target: the shell link reader on arbitrary bytes. The bytes are
// handed over without a terminator, so a read past them is caught.

#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "platform/shell_link.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    tavo::platform::ShellLinkTarget(bytes);
    return 0;
}
