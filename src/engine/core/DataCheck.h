#pragma once
// Small pieces for loaders of data files (controllers, clips) that report a mistake
// as "<JSON path>: <what was expected>"; the content library puts the file in front.
#include <algorithm>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace nw::data {

using Json = nlohmann::json;

// Thrown inside a loader; the loader turns it into its error text.
struct DataError : std::runtime_error {
  DataError(const std::string& path, const std::string& what)
      : std::runtime_error((path.empty() ? std::string("/") : path) + ": " + what) {}
};

inline std::string at(const std::string& path, const std::string& key) { return path + "/" + key; }
inline std::string at(const std::string& path, size_t index) { return path + "/" + std::to_string(index); }

inline const Json* member(const Json& j, const char* key) {
  auto it = j.find(key);
  return it == j.end() ? nullptr : &*it;
}

// A number as an author would write it in a message ("0.5", not "0.500000").
inline std::string num(double d) {
  std::ostringstream o;
  o << d;
  return o.str();
}

// Only these keys may appear; `why` adds context to the message (" for a wav clip").
inline void checkKeys(const Json& j, const std::string& path, const std::vector<std::string>& allowed,
                      const std::string& why = "") {
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (std::find(allowed.begin(), allowed.end(), it.key()) != allowed.end()) continue;
    std::string list;
    for (auto& k : allowed) list += (list.empty() ? "\"" : ", \"") + k + "\"";
    throw DataError(path, "unknown key \"" + it.key() + "\"" + why + " (expected one of " + list + ")");
  }
}

// Runs a loader body and turns its errors into `error`; nullptr on failure.
template <class T, class Body>
std::shared_ptr<T> load(std::string& error, Body body) {
  try {
    std::shared_ptr<T> out = body();
    error.clear();
    return out;
  } catch (const DataError& e) {
    error = e.what();
  } catch (const nlohmann::json::exception& e) {
    // Out-of-range integers and the like: still bad data, never a crash.
    error = std::string("/: ") + e.what();
  }
  return nullptr;
}

}  // namespace nw::data
