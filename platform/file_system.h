#pragma once

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

namespace brimvale::platform {

// The few operating-system services that writing a file safely needs and the
// standard library does not give. Where the system has no such service
// (the browser build), each does the harmless thing its comment names.

// This process's id, used to name its temporary files (0 where there is none).
long currentProcessId();

// Whether the process id surely names no running process, so that a
// temporary file named after it is a leftover of a program that ended
// without removing it (false when that cannot be told).
bool processIsGone(long processId);

// Forces an open file's bytes to the disk. Returns the reason on failure
// (nothing where the system cannot force it).
std::optional<std::string> syncFile(std::FILE* file);

// Forces a folder's entries (a file just renamed into it) to the disk.
// Returns the reason on failure; a file system that cannot sync a folder is
// no failure.
std::optional<std::string> syncFolder(const std::filesystem::path& folder);

}  // namespace brimvale::platform
