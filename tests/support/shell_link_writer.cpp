/*
 * Assembles a shell link in a std::string by appending little-endian fields in file order. A size
 * or offset that depends on later data starts as zero and is patched in place once that data is
 * there. Each structure is built in a string of its own, so its offsets count from its own start.
 * The header's flags are derived from the spec first and announce the parts that follow, so a flag
 * and its part have to change together.
 */
#include "support/shell_link_writer.h"

namespace tavo::testing {

namespace {

void U16(std::string& out, uint32_t value) {
    out.push_back(char(value & 0xFF));
    out.push_back(char((value >> 8) & 0xFF));
}

void U32(std::string& out, uint32_t value) {
    U16(out, value & 0xFFFF);
    U16(out, value >> 16);
}

// Overwrites in place: the four bytes at `at` must exist already, or replace() would lengthen the
// string.
void PutU32(std::string& out, size_t at, uint32_t value) {
    std::string bytes;
    U32(bytes, value);
    out.replace(at, 4, bytes);
}

std::string Header(uint32_t flags) {
    std::string h;
    U32(h, 0x4C);
    const unsigned char clsid[16] = {0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                     0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
    h.append(reinterpret_cast<const char*>(clsid), sizeof clsid);
    U32(h, flags);
    U32(h, 0x20);          // FileAttributes: archive
    h.append(24, '\x11');  // creation, access and write times
    U32(h, 12345);         // FileSize
    U32(h, 0);             // IconIndex
    U32(h, 1);             // ShowCommand: normal
    h.append(12, '\0');    // HotKey and the three reserved fields
    return h;
}

std::string NetworkLink(const std::string& netName) {
    std::string link;
    U32(link, 0);     // size, patched below
    U32(link, 0x02);  // ValidNetType
    // 0x14 is 20, the length of these five 4-byte fields, so the name starts right behind them.
    U32(link, 0x14);  // NetNameOffset
    U32(link, 0);     // DeviceNameOffset
    U32(link, 0x20000);
    link += netName;
    link.push_back('\0');
    PutU32(link, 0, uint32_t(link.size()));
    return link;
}

std::string LinkInfo(const ShellLinkSpec& spec) {
    const bool unicode = !spec.localPathUnicode.empty();
    // Seven 4-byte fields make 0x1C; the UTF-16 form adds two offsets, which gives 0x24.
    const uint32_t headerSize = unicode ? 0x24 : 0x1C;
    std::string info(headerSize, '\0');
    PutU32(info, 0x04, headerSize);
    const bool local = !spec.localPath.empty() || unicode;
    const bool network = !spec.netName.empty();
    PutU32(info, 0x08, (local ? 0x01 : 0) | (network ? 0x02 : 0));
    if (local) {
        // The size before an append is the offset of what comes next. With the short header the
        // volume is at 28 and, being 17 bytes long, puts the path at 45.
        PutU32(info, 0x0C, uint32_t(info.size()));
        std::string volume;
        U32(volume, 0x11);  // VolumeIDSize
        U32(volume, 3);     // fixed drive
        U32(volume, 0x1234ABCD);
        U32(volume, 0x10);  // VolumeLabelOffset
        volume.push_back('\0');
        info += volume;
        PutU32(info, 0x10, uint32_t(info.size()));
        // With only a UTF-16 path this is empty, and a lone NUL stands at the offset.
        info += spec.localPath;
        info.push_back('\0');
    }
    if (network) {
        PutU32(info, 0x14, uint32_t(info.size()));
        info += NetworkLink(spec.netName);
    }
    PutU32(info, 0x18, uint32_t(info.size()));
    info += spec.suffix;
    info.push_back('\0');
    if (unicode) {
        PutU32(info, 0x1C, uint32_t(info.size()));
        for (char16_t unit : spec.localPathUnicode)
            U16(info, unit);
        U16(info, 0);
        PutU32(info, 0x20, uint32_t(info.size()));
        // Widens byte by byte, which suits ASCII; the cast keeps bytes above 0x7F from being
        // sign-extended.
        for (char c : spec.suffix)
            U16(info, uint8_t(c));
        U16(info, 0);
    }
    PutU32(info, 0, uint32_t(info.size()));
    return info;
}

}  // namespace

std::string ShellLinkBytes(const ShellLinkSpec& spec) {
    uint32_t flags = 0x80 | 0x04;  // IsUnicode, HasName
    if (spec.idList)
        flags |= 0x01;
    if (spec.linkInfo)
        flags |= 0x02;
    // Sets the flag alone: a link info asked for is still written.
    if (spec.forceNoLinkInfo)
        flags |= 0x100;
    std::string bytes = Header(flags);
    if (spec.idList) {
        // One item (a made-up shell item of 6 bytes) and the terminating 0.
        U16(bytes, 10);
        // The item's size counts its own two bytes, 2 + 6 = 8; the list size adds the terminator,
        // 10.
        U16(bytes, 8);
        bytes.append("\x1F\x50\xE0\x4F\xD0\x20", 6);
        U16(bytes, 0);
    }
    if (spec.linkInfo)
        bytes += LinkInfo(spec);
    // The description (NAME_STRING) and the extra-data terminator, which the
    // target does not come from.
    U16(bytes, 4);
    // The count before the text is in characters, so 4 stands for 8 bytes, with no terminator.
    for (char c : std::string("note"))
        U16(bytes, uint8_t(c));
    U32(bytes, 0);
    return bytes;
}

}  // namespace tavo::testing
