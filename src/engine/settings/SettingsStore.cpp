#include "engine/settings/SettingsStore.h"

#include <cerrno>
#include <algorithm>
#include <cstdio>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <unistd.h>

#include "engine/core/Files.h"
#include "engine/settings/SettingsFile.h"

namespace nw {
namespace {

constexpr int kFormatVersion = 1;
constexpr const char* kFileName = "settings.json";
constexpr const char* kTempPrefix = "settings.json.tmp.";
// Names tried past the highest .bad number found, should other copies of the game
// take them meanwhile.
constexpr int kBadNameTries = 64;

std::string errnoText(int err) { return std::generic_category().message(err); }

// Writes at most `room` bytes; a text longer than that fails partway with ENOSPC,
// as a nearly full disk does.
bool writeAll(std::FILE* f, const std::string& text, size_t room) {
    const size_t n = std::min(text.size(), room);
    if (std::fwrite(text.data(), 1, n, f) != n) return false;
    if (n == text.size()) return true;
    std::fflush(f);
    errno = ENOSPC;
    return false;
}

// The number after the highest `file`.bad name in its folder (0 for ".bad", n for
// ".bad.n"), or -1 when there is none. One listing, however many there are: the
// names of a long life of crashes and hand edits must not run out.
long highestBadNumber(const std::filesystem::path& file) {
    const std::string stem = file.filename().string() + ".bad";
    long highest = -1;
    std::error_code ec;
    const std::filesystem::path dir = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!name.starts_with(stem)) continue;
        const std::string rest = name.substr(stem.size());
        if (rest.empty()) {
            highest = std::max(highest, 0L);
        } else if (rest.size() > 1 && rest.size() <= 10 && rest[0] == '.' &&
                   rest.find_first_not_of("0123456789", 1) == std::string::npos) {
            highest = std::max(highest, std::stol(rest.substr(1)));
        }
    }
    return highest;
}

// rename() that refuses to replace `to`. Falls back to link + unlink where the
// filesystem has no RENAME_NOREPLACE.
bool renameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to, int& err) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    err = errno;
    if (err != EINVAL && err != ENOSYS) return false;
    if (::link(from.c_str(), to.c_str()) != 0) {
        err = errno;
        return false;
    }
    ::unlink(from.c_str());
    return true;
}

// Moves `from` to the first free name of `file`.bad, `file`.bad.1, ...; the
// name it took, or empty with the reason in `error`.
std::filesystem::path keepAsBad(const std::filesystem::path& from, const std::filesystem::path& file,
                                std::string& error) {
    const long first = highestBadNumber(file) + 1;
    for (long n = first; n < first + kBadNameTries; ++n) {
        std::filesystem::path bad = file;
        bad += n == 0 ? std::string(".bad") : ".bad." + std::to_string(n);
        int err = 0;
        if (renameNoReplace(from, bad, err)) return bad;
        if (err != EEXIST) {
            error = "could not move it to " + bad.string() + ": " + errnoText(err);
            return {};
        }
    }
    error = "could not keep it: every name from .bad." + std::to_string(first) + " on was taken meanwhile";
    return {};
}

std::filesystem::path tempFile(const std::filesystem::path& file) {
    std::filesystem::path tmp = file;
    tmp += ".tmp." + std::to_string(::getpid());
    return tmp;
}

// Writes `text` to a temporary beside `file` and flushes it to disk; the
// temporary's path, or empty with the reason in `error`.
std::filesystem::path writeTemporary(const std::filesystem::path& file, const std::string& text,
                                     std::string& error, size_t room) {
    // Same directory, so the rename cannot cross filesystems; the pid keeps two
    // running copies of the game out of each other's half-finished file.
    std::filesystem::path tmp = tempFile(file);
    std::FILE* f = std::fopen(tmp.c_str(), "wbe");
    if (!f) {
        error = "cannot create " + tmp.string() + ": " + errnoText(errno);
        return {};
    }
    bool ok = writeAll(f, text, room) && std::fflush(f) == 0 && ::fsync(::fileno(f)) == 0;
    int err = errno;
    ok = (std::fclose(f) == 0) && ok;
    if (!ok) {
        error = "cannot write " + tmp.string() + ": " + errnoText(err ? err : errno);
        ::unlink(tmp.c_str());
        return {};
    }
    return tmp;
}

bool isLiveProcess(long pid) { return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM); }

}  // namespace

SettingsStore::SettingsStore(std::filesystem::path dir, size_t roomPerFile)
    : dir_(std::move(dir)), file_(dir_ / kFileName), roomPerFile_(roomPerFile) {
    removeStaleTemporaries();
    load();
}

void SettingsStore::removeStaleTemporaries() {
    std::error_code ec;
    const std::filesystem::path where = dir_.empty() ? std::filesystem::path(".") : dir_;
    std::filesystem::directory_iterator it(where, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!name.starts_with(kTempPrefix)) continue;
        const std::string pid = name.substr(std::char_traits<char>::length(kTempPrefix));
        if (pid.empty() || pid.size() > 9 || pid.find_first_not_of("0123456789") != std::string::npos) continue;
        // A copy of the game still running may be mid-save; a dead one's file is litter.
        if (isLiveProcess(std::stol(pid)) || !it->is_regular_file(ec)) continue;
        std::filesystem::remove(it->path(), ec);
        ec.clear();
    }
}

void SettingsStore::load() {
    std::error_code ec;
    if (std::filesystem::symlink_status(file_, ec).type() == std::filesystem::file_type::not_found) return;
    std::string text, error;
    // Regular files only: a FIFO in its place would hang the start.
    if (!readRegularFile(file_, text, error, kMaxFileBytes)) return setAside("it " + error);
    SettingsText read = readSettingsText(text);
    if (!read.usable) return setAside(read.whyUnusable);
    values_ = std::move(read.values);
    if (!read.setAside.empty()) setAsideValues(text, read.setAside);
}

void SettingsStore::setAside(const std::string& reason) {
    values_ = nlohmann::json::object();
    loadReport_ = "settings file " + file_.string() + " is unusable (" + reason + ")";
    std::string error;
    std::filesystem::path bad = keepAsBad(file_, file_, error);
    loadReport_ += bad.empty() ? "; " + error : "; moved to " + bad.string();
    loadReport_ += "; starting with default settings";
}

void SettingsStore::setAsideValues(const std::string& original, const std::vector<std::string>& entries) {
    loadReport_ = "settings file " + file_.string() + ": set aside ";
    for (size_t i = 0; i < entries.size(); ++i) loadReport_ += (i ? "; " : "") + entries[i];
    loadReport_ += "; every other value is kept";
    uncopied_ = original;
    std::string error;
    if (!keepSetAsideCopy(error)) {
        // Rewriting now would lose what could not be copied; saves wait for the copy.
        loadReport_ += "; the file as it was could not be kept (" + error + "), so it is not replaced until it is";
        return;
    }
    // Written back at once, so the next launch reads a clean file and the
    // same values are not set aside (and copied) again and again.
    if (!save()) loadReport_ += "; rewriting it failed: " + saveError_;
}

// Copies the file as it was to a free .bad name; true once that copy is on disk.
bool SettingsStore::keepSetAsideCopy(std::string& error) {
    if (uncopied_.empty()) return true;
    std::filesystem::path copy = writeTemporary(file_, uncopied_, error, roomPerFile_);
    std::filesystem::path bad = copy.empty() ? copy : keepAsBad(copy, file_, error);
    if (bad.empty()) {
        if (!copy.empty()) ::unlink(copy.c_str());
        return false;
    }
    uncopied_.clear();
    uncopied_.shrink_to_fit();
    if (!loadReport_.empty()) loadReport_ += "; the file as it was is in " + bad.string();
    return true;
}

int32_t SettingsStore::getInt(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end() || !it->is_number_integer()) return 0;
    return it->get<int32_t>();
}

void SettingsStore::setInt(const std::string& key, int32_t value) { values_[key] = value; }

void SettingsStore::setString(const std::string& key, const std::string& value) {
    std::string kept = value.substr(0, kMaxStringBytes + 1);
    if (kept.size() > kMaxStringBytes) {
        // Cut before the character that does not fit whole.
        size_t cut = kMaxStringBytes;
        while (cut > 0 && (static_cast<unsigned char>(kept[cut]) & 0xC0) == 0x80) --cut;
        kept.resize(cut);
    }
    values_[key] = std::move(kept);
}

std::optional<std::string> SettingsStore::getString(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

const nlohmann::json& SettingsStore::values() const { return values_; }
const std::string& SettingsStore::loadReport() const { return loadReport_; }
const std::string& SettingsStore::saveError() const { return saveError_; }
const std::filesystem::path& SettingsStore::file() const { return file_; }

bool SettingsStore::save() {
    if (held_) {
        requested_ = true;
        return !failing_;
    }
    bool ok = write();
    if (ok) {
        saveError_.clear();
        failing_ = false;
    } else if (!std::exchange(failing_, true) && onSaveFailed) {
        onSaveFailed(saveError_);
    }
    return ok;
}

void SettingsStore::holdSaves() { held_ = true; }

bool SettingsStore::releaseSaves() {
    held_ = false;
    if (!std::exchange(requested_, false)) return true;
    return save();
}

bool SettingsStore::write() {
    ++writes_;
    nlohmann::json doc = {{"version", kFormatVersion}, {"values", values_}};
    // A string that is not valid UTF-8 (say, a path from an old locale) must
    // not make every save fail forever; it is written with U+FFFD instead.
    std::string text = doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    text += '\n';
    if (text.size() > kMaxSavedBytes) {
        saveError_ = "the settings would take " + std::to_string(text.size()) + " bytes, more than the " +
                     std::to_string(kMaxSavedBytes) + " a save may; " + file_.string() + " is left as it was";
        return false;
    }
    if (!keepSetAsideCopy(saveError_)) {
        saveError_ = file_.string() + " holds values set aside at start whose copy cannot be made yet (" + saveError_ +
                     "); it is not replaced until the copy is on disk";
        return false;
    }

    std::error_code ec;
    if (!dir_.empty()) {
        std::filesystem::create_directories(dir_, ec);
        if (ec) {
            saveError_ = "cannot create the folder " + dir_.string() + ": " + ec.message();
            return false;
        }
    }
    std::filesystem::path tmp = writeTemporary(file_, text, saveError_, roomPerFile_);
    if (tmp.empty()) return false;
    if (std::rename(tmp.c_str(), file_.c_str()) != 0) {
        saveError_ = "cannot replace " + file_.string() + ": " + errnoText(errno);
        ::unlink(tmp.c_str());
        return false;
    }

    // Without this the rename itself may still be only in the page cache,
    // and a power cut could bring back the old file after we reported success.
    const std::filesystem::path& dirToSync = dir_.empty() ? std::filesystem::path(".") : dir_;
    int dfd = ::open(dirToSync.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    bool synced = dfd >= 0 && ::fsync(dfd) == 0;
    if (!synced) saveError_ = "cannot flush the folder " + dirToSync.string() + ": " + errnoText(errno);
    if (dfd >= 0) ::close(dfd);
    return synced;
}

}  // namespace nw
