#include "engine/settings/SettingsStore.h"

#include <cerrno>
#include <cstdio>
#include <limits>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace nw {
namespace {

constexpr int kFormatVersion = 1;
constexpr const char* kFileName = "settings.json";

std::string errnoText(int err) { return std::generic_category().message(err); }

// Reads the whole file; on failure returns nullopt and leaves the reason in
// `error`. Absence is reported separately because it is the normal first run.
std::optional<std::string> readFile(const std::filesystem::path& path, bool& missing,
                                    std::string& error) {
    missing = false;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) {
            missing = true;
        } else {
            error = "cannot open: " + errnoText(errno);
        }
        return std::nullopt;
    }
    std::string text;
    char buf[64 * 1024];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n > 0) {
            text.append(buf, static_cast<size_t>(n));
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            error = "cannot read: " + errnoText(errno);
            ::close(fd);
            return std::nullopt;
        }
    }
    ::close(fd);
    return text;
}

bool fitsInt32(const nlohmann::json& v) {
    if (v.is_number_unsigned()) {
        return v.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
    }
    int64_t n = v.get<int64_t>();
    return n >= std::numeric_limits<int32_t>::min() && n <= std::numeric_limits<int32_t>::max();
}

const char* typeName(const nlohmann::json& v) {
    if (v.is_number_float()) return "a non-integer number";
    return v.type_name();
}

// Returns an empty string when `doc` is a settings document we can trust
// entirely. Anything partial is rejected as a whole: silently dropping one
// odd entry would make later saves erase it without anyone noticing.
std::string checkShape(const nlohmann::json& doc) {
    if (!doc.is_object()) return std::string("top level is ") + doc.type_name() + ", not an object";
    for (const auto& [k, v] : doc.items()) {
        if (k != "version" && k != "values") return "unexpected top-level key \"" + k + "\"";
    }
    auto version = doc.find("version");
    if (version == doc.end()) return "no \"version\"";
    if (!version->is_number_integer() || *version != kFormatVersion) {
        return "unsupported version " + version->dump();
    }
    auto values = doc.find("values");
    if (values == doc.end()) return "no \"values\"";
    if (!values->is_object()) return std::string("\"values\" is ") + values->type_name() + ", not an object";
    for (const auto& [k, v] : values->items()) {
        if (v.is_string()) continue;
        if (v.is_number_integer()) {
            if (fitsInt32(v)) continue;
            return "value of \"" + k + "\" (" + v.dump() + ") is outside the 32-bit integer range";
        }
        return "value of \"" + k + "\" is " + typeName(v) + ", expected an integer or a string";
    }
    return {};
}

bool writeAll(std::FILE* f, const std::string& text) {
    return std::fwrite(text.data(), 1, text.size(), f) == text.size();
}

}  // namespace

SettingsStore::SettingsStore(std::filesystem::path dir)
    : dir_(std::move(dir)), file_(dir_ / kFileName) {
    load();
}

void SettingsStore::load() {
    bool missing = false;
    std::string error;
    std::optional<std::string> text = readFile(file_, missing, error);
    if (missing) return;
    if (!text) {
        setAside(error);
        return;
    }

    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(*text);
    } catch (const nlohmann::json::parse_error& e) {
        setAside(std::string("not valid JSON: ") + e.what());
        return;
    }
    if (std::string why = checkShape(doc); !why.empty()) {
        setAside(why);
        return;
    }
    values_ = std::move(doc["values"]);
}

void SettingsStore::setAside(const std::string& reason) {
    values_ = nlohmann::json::object();
    std::filesystem::path bad = file_;
    bad += ".bad";
    loadReport_ = "settings file " + file_.string() + " is unusable (" + reason + ")";
    // rename() replaces an older .bad: the most recent broken file is the
    // one worth looking at, and we never want an unbounded pile of them.
    std::error_code ec;
    std::filesystem::rename(file_, bad, ec);
    if (ec) {
        loadReport_ += "; could not move it to " + bad.string() + ": " + ec.message();
    } else {
        loadReport_ += "; moved to " + bad.string();
    }
    loadReport_ += "; starting with default settings";
}

int32_t SettingsStore::getInt(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end() || !it->is_number_integer()) return 0;
    return it->get<int32_t>();
}

void SettingsStore::setInt(const std::string& key, int32_t value) { values_[key] = value; }

void SettingsStore::setString(const std::string& key, const std::string& value) {
    values_[key] = value;
}

std::optional<std::string> SettingsStore::getString(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

const nlohmann::json& SettingsStore::values() const { return values_; }
const std::string& SettingsStore::loadReport() const { return loadReport_; }
const std::filesystem::path& SettingsStore::file() const { return file_; }

bool SettingsStore::save() {
    nlohmann::json doc = {{"version", kFormatVersion}, {"values", values_}};
    // A string that is not valid UTF-8 (say, a path from an old locale) must
    // not make every save fail forever; it is written with U+FFFD instead.
    std::string text = doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    text += '\n';

    std::error_code ec;
    if (!dir_.empty()) {
        std::filesystem::create_directories(dir_, ec);
        if (ec) return false;
    }

    // The temporary lives in the same directory so the rename cannot cross
    // filesystems, and carries the pid so two running copies of the game do
    // not write into each other's half-finished file.
    std::filesystem::path tmp = file_;
    tmp += ".tmp." + std::to_string(::getpid());

    std::FILE* f = std::fopen(tmp.c_str(), "wbe");
    if (!f) return false;
    bool ok = writeAll(f, text) && std::fflush(f) == 0 && ::fsync(::fileno(f)) == 0;
    ok = (std::fclose(f) == 0) && ok;
    if (!ok || std::rename(tmp.c_str(), file_.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }

    // Without this the rename itself may still be only in the page cache,
    // and a power cut could bring back the old file after we reported success.
    const std::filesystem::path& dirToSync = dir_.empty() ? std::filesystem::path(".") : dir_;
    int dfd = ::open(dirToSync.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) return false;
    bool synced = ::fsync(dfd) == 0;
    ::close(dfd);
    return synced;
}

}  // namespace nw
