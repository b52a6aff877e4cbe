#pragma once
// The curated MilkDrop presets of the plug-in, one module each: presets of
// the projectM data package that run well in software OpenGL too.

#include <string>
#include <vector>

namespace tavo::vis_milkdrop {

struct Preset {
    std::string name;    // shown as the module's description
    std::string folder;  // the folder holding it
    std::string file;    // its file name in that folder
};

// The curated presets found under `presetRoot` (the package's presets
// folder), in the curated order; those missing on this system are left out.
std::vector<Preset> AvailablePresets(const std::string& presetRoot);

}  // namespace tavo::vis_milkdrop
