/*
 * Checks files before the program relies on them, and reads inputs whole into memory. Both the
 * named-input reader and the folder hash go through one bounded read, which opens the path, judges
 * the open descriptor and then copies the bytes. Failures come back as message fragments without
 * the path, so each caller can word the full message its own way. The output check works on paths
 * alone and neither creates nor opens anything.
 */
#include "engine/core/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

#include "engine/core/Hash.h"

namespace nw {

namespace {

// The last return also catches a regular file, so callers rule that out with their own test first.
const char* kindOf(mode_t m) {
  if (S_ISDIR(m)) return "a directory";
  if (S_ISFIFO(m)) return "a pipe";
  if (S_ISCHR(m)) return "a character device";
  if (S_ISBLK(m)) return "a block device";
  if (S_ISSOCK(m)) return "a socket";
  return "not a regular file";
}

// The shift drops any remainder: a limit of 1572864 bytes (1.5 MiB) reads "1 MiB".
std::string mib(size_t bytes) { return std::to_string(bytes >> 20) + " MiB"; }

}  // namespace

bool readRegularFile(const std::filesystem::path& path, std::string& out, std::string& error, size_t maxBytes) {
  out.clear();
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer before
  // fstat could tell what it is.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = std::string("cannot be read: ") + std::strerror(errno);
    return false;
  }
  struct stat st {};
  // Asking the descriptor rather than the path means the file judged here is the very one read
  // below, even if the name is pointed elsewhere meanwhile.
  bool ok = ::fstat(fd, &st) == 0;
  if (!ok) {
    error = std::string("cannot be read: ") + std::strerror(errno);
  } else if (!S_ISREG(st.st_mode)) {
    error = std::string("is ") + kindOf(st.st_mode) + ", not a file";
    ok = false;
  } else if (uint64_t(st.st_size) > maxBytes) {
    error = "is larger than " + mib(maxBytes);
    ok = false;
  }
  if (ok) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // The size can change while reading (a file being written): never read past the limit.
    char buf[1 << 16];
    for (;;) {
      ssize_t n = ::read(fd, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        error = std::string("cannot be read: ") + std::strerror(errno);
        ok = false;
        break;
      }
      if (n == 0) break;
      // Tested before appending, so `out` never grows past the limit; a file of exactly maxBytes
      // still passes.
      if (out.size() + size_t(n) > maxBytes) {
        error = "is larger than " + mib(maxBytes);
        ok = false;
        break;
      }
      out.append(buf, size_t(n));
    }
  }
  ::close(fd);
  // A read that fails midway leaves no partial content for the caller to mistake for the file.
  if (!ok) out.clear();
  return ok;
}

std::string whyNotWritable(const std::filesystem::path& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::file_status st = fs::status(path, ec);
  if (fs::exists(st)) {
    if (fs::is_directory(st)) return "is a directory";
    // Opening a FIFO waits for a reader, for ever; a device takes the output
    // somewhere no one reads it back. Outputs are files ("-" is standard output).
    if (!fs::is_regular_file(st)) {
      struct stat raw{};
      ::stat(path.c_str(), &raw);
      return std::string("is ") + kindOf(raw.st_mode) + ", not a regular file: name a file to write";
    }
    if (::access(path.c_str(), W_OK) != 0) return std::string("cannot be written: ") + std::strerror(errno);
    return "";
  }
  fs::path parent = path.parent_path();
  // A bare name such as "out.txt" has an empty parent; it would be created in the current
  // directory.
  if (parent.empty()) parent = ".";
  fs::file_status ps = fs::status(parent, ec);
  if (!fs::exists(ps)) return "cannot be written: there is no folder " + parent.string();
  if (!fs::is_directory(ps)) return "cannot be written: " + parent.string() + " is not a folder";
  // Creating an entry in a folder takes both write and search permission on it.
  if (::access(parent.c_str(), W_OK | X_OK) != 0)
    return "cannot be written: the folder " + parent.string() + " " + std::strerror(errno);
  return "";
}

bool readInputFile(const std::filesystem::path& path, const std::string& what, std::string& out, std::string& error) {
  std::string why;
  if (readRegularFile(path, out, why)) return true;
  const bool vowel = !what.empty() && std::string_view("aeiou").find(what[0]) != std::string_view::npos;
  // A prefix test: rfind from position 0 can match only at the start. It separates system errors
  // from wrong kinds and sizes, which get the "expected a" wording.
  if (why.rfind("cannot be read", 0) == 0)
    error = path.string() + ": cannot read the " + what + " (" + why + ")";
  else
    error = path.string() + ": " + why + ": expected " + (vowel ? "an " : "a ") + what;
  return false;
}

std::string folderIdentity(const std::filesystem::path& dir, std::string& error) {
  namespace fs = std::filesystem;
  std::vector<std::string> names;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    if (it->is_regular_file(ec)) names.push_back(fs::relative(it->path(), dir, ec).generic_string());
  if (ec) {
    error = dir.string() + ": cannot be listed: " + ec.message();
    return "";
  }
  // Directory iteration order is unspecified and the hash depends on order, so sorting makes equal
  // folders agree.
  std::sort(names.begin(), names.end());
  Fnv1a hash;
  for (const std::string& name : names) {
    std::string bytes, why;
    if (!readRegularFile(dir / name, bytes, why)) {
      error = (dir / name).string() + " " + why;
      return "";
    }
    // Lengths first, so no split of names and bytes reads as another.
    hash.add(std::to_string(name.size())).add(":").add(name).add(std::to_string(bytes.size())).add(":").add(bytes);
  }
  // A folder without files still yields sixteen digits, the hash's starting value, so an empty
  // result always means failure.
  return hash.hex();
}

}  // namespace nw
