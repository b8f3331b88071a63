#pragma once
// Sector files are opened only when they are regular files: a pipe or a device in a sector
// file's place would block a reader for ever or feed it endless bytes.
#include <string>
#include <sys/types.h>

// ::open for a regular file only (flags as for ::open, O_CLOEXEC added). Anything else is refused
// without blocking; every failure throws IoError naming the path.
int OpenRegularFile(const std::string& path, int flags, mode_t mode = 0644);
