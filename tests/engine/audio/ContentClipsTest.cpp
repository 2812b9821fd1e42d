// Every clip authored under content/clips loads, and is something a speaker can play.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/audio/AudioClipLoader.h"

namespace {

namespace fs = std::filesystem;

TEST(ContentClips, EveryAuthoredClipLoads) {
  const fs::path content = NW_CONTENT_DIR;
  if (!fs::is_directory(content / "clips")) GTEST_SKIP() << "no content/clips";
  int loaded = 0;
  for (const auto& entry : fs::directory_iterator(content / "clips")) {
    if (entry.path().extension() != ".json") continue;
    SCOPED_TRACE(entry.path().string());
    std::ifstream in(entry.path());
    nlohmann::json j = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/true);
    ASSERT_FALSE(j.is_discarded()) << "not valid JSON";
    // Each file holds clips by name.
    for (auto& [name, def] : j.items()) {
      if (name == "comment") continue;  // a note on the file, as the content library reads it
      SCOPED_TRACE(name);
      std::shared_ptr<nw::AudioClip> clip;
      try {
        clip = std::dynamic_pointer_cast<nw::AudioClip>(nw::loadAudioClip(name, def, content, {entry.path().string(), "/" + name}));
      } catch (const nw::ContentError& e) {
        FAIL() << e.what();
      }
      ASSERT_TRUE(clip);
      EXPECT_GT(clip->length(), 0.0f);
      float peak = 0;
      for (float s : clip->samples) peak = std::max(peak, std::abs(s));
      EXPECT_GT(peak, 0.05f) << "inaudible";
      EXPECT_LE(peak, 1.0f);
      ++loaded;
    }
  }
  RecordProperty("clips", loaded);
}

}  // namespace
