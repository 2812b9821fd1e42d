#pragma once
// Reading settings.json without trusting it. The file is hand-editable and lives
// for years, so it meets old game versions, editors, tools and damaged disks. The
// reader keeps every value that reads as a 32-bit integer or a UTF-8 string and
// names each one it cannot keep, instead of giving up on the whole campaign for
// one odd entry. It never recurses and never builds a nested value, so nothing in
// the file can exhaust the stack, and numbers beyond any range are just values
// it sets aside.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace nw {

struct SettingsText {
  // False when the text is not a settings document at all (not JSON, not an
  // object, "values" not an object, a version we do not know): nothing in it is used.
  bool usable = false;
  std::string whyUnusable;
  // The values that read well: key -> integer or string.
  nlohmann::json values = nlohmann::json::object();
  // One entry per thing left out of a usable file, e.g. `"HumanSaved" (2.5): not an integer or a string`.
  std::vector<std::string> setAside;
};

SettingsText readSettingsText(const std::string& text);

}  // namespace nw
