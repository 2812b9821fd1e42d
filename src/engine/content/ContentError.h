#pragma once
// Errors in authored content name the file, the JSON path inside it and what was
// expected, so an author can go straight to the mistake.
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace nw {

using json = nlohmann::json;

class ContentError : public std::runtime_error {
 public:
  ContentError(const std::string& file, const std::string& path, const std::string& what)
      : std::runtime_error(file + ": " + (path.empty() ? "/" : path) + ": " + what) {}
};

// Where in which file a JSON value sits.
struct JsonAt {
  std::string file;
  std::string path;
  JsonAt operator/(const std::string& key) const { return {file, path + "/" + key}; }
  JsonAt operator/(size_t index) const { return {file, path + "/" + std::to_string(index)}; }
  [[noreturn]] void fail(const std::string& what) const { throw ContentError(file, path, what); }
};

std::string describe(const json& j);  // a short description of what a value is, for messages
json parseJsonFile(const std::string& file);  // comments allowed; throws ContentError

}  // namespace nw
