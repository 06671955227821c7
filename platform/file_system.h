#pragma once

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace brimvale::platform {

// The few operating-system services that writing a file safely needs and the
// standard library does not give. Where the system has no such service
// (the browser build), each does the harmless thing its comment names.

// This process's id, used to name its temporary files (0 where there is none).
long currentProcessId();

// A temporary file is in use while the process writing it holds an
// exclusive lock on it (flock: the kernel's, whatever process id namespace
// each process runs in, and released by the kernel when the process ends,
// even by SIGKILL). holdWhileOpen takes that lock on a file this process
// has just created, for as long as the file stays open; false when the file
// system cannot lock (where nothing can be told held, nothing is removed
// either).
bool holdWhileOpen(std::FILE* file);

// The names in a folder ("." and ".." left out), read without changing the
// folder's access time where the system allows: a time changed there would
// cost the next sync in that folder a write more. Empty when the folder
// cannot be read.
std::vector<std::string> folderNames(const std::filesystem::path& folder);

// Whether path still names the very file that is open (a sweep may have
// removed a file between its creation and its lock).
bool namesOpenFile(const std::filesystem::path& path, std::FILE* file);

// Removes the regular file at path when no process holds it as
// holdWhileOpen does; true when it was removed. A file that is held, that
// cannot be locked or is not a regular file (a link, a folder) is left.
bool removeIfNotHeld(const std::filesystem::path& path);

// Renames from to to unless something is at to already. Returns the reason
// on failure; exists is set when that was the reason.
std::optional<std::string> renameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to,
                                           bool& exists);

// Forces an open file's bytes to the disk. Returns the reason on failure
// (nothing where the system cannot force it).
std::optional<std::string> syncFile(std::FILE* file);

// Forces a folder's entries (a file just renamed into it) to the disk.
// Returns the reason on failure; a file system that cannot sync a folder is
// no failure.
std::optional<std::string> syncFolder(const std::filesystem::path& folder);

}  // namespace brimvale::platform
