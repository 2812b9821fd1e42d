#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace nw {

// Player settings that must outlive the process: key bindings, volumes,
// last-used profile and the like. Everything lives in one small JSON file
// so players can read it and support can ask for it.
//
// Writes stay in memory until save(). save() replaces the file atomically,
// so a crash or power cut mid-save leaves either the previous settings or
// the new ones, never a half-written file that would reset the player.
class SettingsStore {
public:
    // Larger than any file the game writes by far; a bigger one is not ours.
    static constexpr size_t kMaxFileBytes = 16u << 20;
    // What one string may hold once stored (a player's name). Longer text is cut,
    // never inside a character, so no typed or pasted text can grow the file past
    // what the next launch reads.
    static constexpr size_t kMaxStringBytes = 256;
    // A save whose file would be larger than this is refused (and reported), so
    // the store never writes a file that it would then refuse to read.
    static constexpr size_t kMaxSavedBytes = kMaxFileBytes / 2;

    // Opens <dir>/settings.json without creating anything: a player who has
    // never changed a setting should not get files written on launch.
    //
    // Nothing that reads well is lost to something that does not. A file that
    // cannot be read at all is moved whole to the first free name of
    // settings.json.bad, settings.json.bad.1, ... (an earlier one is never
    // overwritten) and the store starts empty. In a file that reads, a value
    // that does not (a fraction, a number past 32 bits, a boolean) is left
    // out; a copy of the file as it was goes to a free .bad name and the file
    // is written again without it, so the next launch starts clean.
    // If that copy cannot be written (a full disk), the file is left as it
    // is: every later save first tries the copy again and does not replace the
    // file until the copy is on disk, so the values set aside are never lost.
    // Temporaries that a killed save left behind are removed.
    //
    // `roomPerFile` caps the bytes any one file write may put on disk before it
    // fails with "No space left on device": a nearly full disk, for tests and fuzzers.
    explicit SettingsStore(std::filesystem::path dir, size_t roomPerFile = SIZE_MAX);

    // 0 when the key was never written or holds a string.
    int32_t getInt(const std::string& key) const;
    void setInt(const std::string& key, int32_t value);
    // Stores `value` as kMaxStringBytes allows (see there).
    void setString(const std::string& key, const std::string& value);

    // Makes every write so far durable. Between holdSaves() and
    // releaseSaves() (the engine holds them for the length of a frame) it only
    // notes the request, and the frame's saves become one write at its end:
    // ten followers appearing together cost one write, not ten. Returns false
    // when the write failed, or, while held, when the last write failed.
    bool save();
    void holdSaves();
    // Ends a hold; writes once if a save was asked for. False when that write failed.
    bool releaseSaves();

    // Why the last write failed; empty once one succeeds.
    const std::string& saveError() const;
    // Told when saving starts to fail, once, not at every later failure; it is
    // told again only after a save has succeeded in between.
    std::function<void(const std::string&)> onSaveFailed;

    // Meant for state dumps and tests; gameplay code reads ints.
    std::optional<std::string> getString(const std::string& key) const;

    // key -> integer or string.
    const nlohmann::json& values() const;

    // What was wrong with the file on disk and where it was kept; empty when
    // it loaded whole or was absent.
    const std::string& loadReport() const;

    const std::filesystem::path& file() const;
    // Files written so far (each one a temporary, an fsync and a rename).
    int writes() const { return writes_; }

private:
    void load();
    void removeStaleTemporaries();
    void setAside(const std::string& reason);
    void setAsideValues(const std::string& original, const std::vector<std::string>& entries);
    bool write();
    bool keepSetAsideCopy(std::string& error);

    std::filesystem::path dir_;
    std::filesystem::path file_;
    nlohmann::json values_ = nlohmann::json::object();
    std::string loadReport_;
    std::string saveError_;
    // The file as it was when values in it were set aside and its copy could not
    // be made yet; empty once the copy is on disk.
    std::string uncopied_;
    size_t roomPerFile_;
    bool held_ = false;
    bool requested_ = false;
    bool failing_ = false;
    int writes_ = 0;
};

}  // namespace nw
