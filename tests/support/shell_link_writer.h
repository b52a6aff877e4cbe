#pragma once
// Shell link (".lnk") files written byte by byte: the 76-byte header, an
// optional item id list and a LinkInfo structure with the target's local
// path and/or network share, in single-byte and UTF-16LE forms.

#include <cstdint>
#include <string>

namespace tavo::testing {

struct ShellLinkSpec {
    bool idList = true;    // an item id list before the link info
    bool linkInfo = true;  // HasLinkInfo
    bool forceNoLinkInfo = false;
    std::string localPath;            // single-byte local base path; empty for none
    std::u16string localPathUnicode;  // UTF-16 local base path; empty for none
    std::string suffix;               // common path suffix
    std::string netName;              // network share; empty for none

    ShellLinkSpec& Local(std::string path) {
        localPath = std::move(path);
        return *this;
    }
    ShellLinkSpec& LocalUnicode(std::u16string path) {
        localPathUnicode = std::move(path);
        return *this;
    }
    ShellLinkSpec& Suffix(std::string text) {
        suffix = std::move(text);
        return *this;
    }
    ShellLinkSpec& Share(std::string name) {
        netName = std::move(name);
        return *this;
    }
    ShellLinkSpec& NoIdList() {
        idList = false;
        return *this;
    }
    ShellLinkSpec& NoLinkInfo() {
        linkInfo = false;
        return *this;
    }
    ShellLinkSpec& ForceNoLinkInfo() {
        forceNoLinkInfo = true;
        return *this;
    }
};

// The bytes of a link file.
std::string ShellLinkBytes(const ShellLinkSpec& spec);

}  // namespace tavo::testing
