#pragma once
// Little-endian numbers as bytes, for building tag fixtures, and the texts
// the readers give compared with UTF-8 literals.

#include <QString>
#include <cstdint>
#include <string>

namespace tavo::testing {

inline std::string LittleEndian(uint64_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i)
        out += char((value >> (8 * i)) & 0xFF);
    return out;
}
inline std::string Le16(uint16_t value) {
    return LittleEndian(value, 2);
}
inline std::string Le32(uint32_t value) {
    return LittleEndian(value, 4);
}
inline std::string Le64(uint64_t value) {
    return LittleEndian(value, 8);
}

inline QString Q(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

}  // namespace tavo::testing
