// Every controller authored under content/controllers loads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/animation/AnimatorController.h"

namespace {

namespace fs = std::filesystem;

TEST(ContentControllers, EveryAuthoredControllerLoads) {
  const fs::path dir = fs::path(NW_CONTENT_DIR) / "controllers";
  if (!fs::is_directory(dir)) GTEST_SKIP() << "no content/controllers";
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().extension() != ".json") continue;
    SCOPED_TRACE(entry.path().string());
    std::ifstream in(entry.path());
    nlohmann::json j = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/true);
    ASSERT_FALSE(j.is_discarded()) << "not valid JSON";
    // Each file holds controllers by name.
    for (auto& [name, def] : j.items()) {
      if (name == "comment") continue;  // a note on the file, as the content library reads it
      EXPECT_NO_THROW(nw::loadAnimatorController(name, def, {entry.path().string(), "/" + name})) << name;
    }
  }
}

}  // namespace
