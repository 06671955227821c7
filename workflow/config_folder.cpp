/*
 * Finds the per-user configuration folder from the environment.
 */
#include "workflow/config_folder.h"

#include <cstdlib>

namespace brimvale {

std::optional<std::filesystem::path> defaultConfigFolder() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored; a set, nonempty HOME then gives ~/.config instead.
    if (xdg != nullptr && *xdg == '/') {
        return std::filesystem::path(xdg) / kConfigFolderName;
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') {
        return std::filesystem::path(home) / ".config" / kConfigFolderName;
    }
    return std::nullopt;
}

}  // namespace brimvale
