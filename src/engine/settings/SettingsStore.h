#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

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
    // Opens <dir>/settings.json without creating anything: a player who has
    // never changed a setting should not get files written on launch.
    // A file we cannot use is moved to settings.json.bad rather than deleted,
    // so the player (or support) can still recover what was in it.
    explicit SettingsStore(std::filesystem::path dir);

    // 0 when the key was never written or holds a string.
    int32_t getInt(const std::string& key) const;
    void setInt(const std::string& key, int32_t value);
    void setString(const std::string& key, const std::string& value);

    // Makes every write so far durable. Returns false when it could not;
    // the settings in memory stay as they are and a later save can retry.
    bool save();

    // Meant for state dumps and tests; gameplay code reads ints.
    std::optional<std::string> getString(const std::string& key) const;

    // key -> integer or string.
    const nlohmann::json& values() const;

    // Why the file on disk was set aside; empty when it loaded or was absent.
    const std::string& loadReport() const;

    const std::filesystem::path& file() const;

private:
    void load();
    void setAside(const std::string& reason);

    std::filesystem::path dir_;
    std::filesystem::path file_;
    nlohmann::json values_ = nlohmann::json::object();
    std::string loadReport_;
};

}  // namespace nw
