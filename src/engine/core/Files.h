#pragma once
// Reading an input file whole. Only regular files are read, and only up to a size:
// a FIFO, a directory or a device named as an input would otherwise block the start
// for ever, read as empty, or read without end.
#include <cstddef>
#include <filesystem>
#include <string>

#include "engine/core/Limits.h"

namespace nw {

// The file's bytes in `out`; false with `error` saying why ("is a directory, not a
// file", "is larger than 64 MiB", "cannot be read: ...") without the path, which
// the caller puts in front as it names the input.
bool readRegularFile(const std::filesystem::path& path, std::string& out, std::string& error,
                     size_t maxBytes = limits::kInputFileBytes);

// readRegularFile for an input the player names, with the message said the one way:
// "PATH: cannot read the WHAT (why)" or "PATH: is a directory, not a file: expected a WHAT".
bool readInputFile(const std::filesystem::path& path, const std::string& what, std::string& out, std::string& error);

// Why `path` could not be written as an output file, found without touching it ("" when
// it can): an output that fails only when the run ends loses the whole run. Only a
// regular file (or a new one in a folder that can be written) is an output.
std::string whyNotWritable(const std::filesystem::path& path);

// What a folder holds, as sixteen hex digits: every regular file under it (names
// relative to it, in name order, and their bytes). Two folders with the same files
// give the same identity wherever they are. Empty, with `error`, when a file cannot be read.
std::string folderIdentity(const std::filesystem::path& dir, std::string& error);

}  // namespace nw
