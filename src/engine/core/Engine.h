#pragma once
// The runtime: one scene at a time, the frame in its fixed order, time, the random
// generator, the log, the scheduler, the settings store and the services (physics,
// navigation, animation, audio, input) that plug into the frame.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"

namespace nw {

class SettingsStore;

struct Time {
  double sinceStart = 0;  // unscaled seconds since the program started
  double gameTime = 0;    // scaled seconds since the program started
  float deltaTime = 0;    // game time of this frame (the physics step inside physics steps)
  float unscaledDeltaTime = 0;
  float fixedDeltaTime = 0.02f;
  float timeScale = 1;
  int64_t frame = 0;
};

// Builds scenes by name; the content library is the real one, tests may make their own.
class SceneSource {
 public:
  virtual ~SceneSource() = default;
  // Throws std::runtime_error naming the file and what is wrong.
  virtual std::unique_ptr<Scene> build(Engine& engine, const std::string& name) = 0;
  virtual const std::vector<std::string>& buildOrder() const = 0;
};

// A subsystem that takes part in the frame. Every hook has a place in Engine::frame.
class EngineService {
 public:
  virtual ~EngineService() = default;
  virtual void sceneLoaded(Scene&) {}     // objects built, before any set-up
  virtual void sceneReady(Scene&) {}      // the first frame's set-ups have run
  virtual void frameStart(Scene&) {}      // before anything else in a frame (input)
  virtual void physicsStep(Scene&, float /*dt*/) {}
  virtual void animate(Scene&, float /*dt*/) {}
  virtual void frameEnd(Scene&) {}        // after destructions, before a scene change
  // Last in every frame, paused ones too, while the frame's number is still the
  // one its input was stamped with (a replay records what the frame read here).
  virtual void frameOver(Scene&) {}
  virtual void sceneUnloading(Scene&) {}
};

class Engine {
 public:
  explicit Engine(uint64_t seed = 1);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  Time& time() { return time_; }
  const Time& time() const { return time_; }
  void setTimeScale(float s) { time_.timeScale = s < 0 ? 0 : s; }
  Random& random() { return random_; }
  const Random& random() const { return random_; }
  Log& log() { return log_; }
  const Log& log() const { return log_; }
  Scheduler& scheduler() { return scheduler_; }

  void setSettings(SettingsStore* s) { settings_ = s; }
  SettingsStore& settings();
  // For code that can do without one (a test bench with no store).
  SettingsStore* settingsIfAny() const { return settings_; }

  void setSceneSource(SceneSource* s) { source_ = s; }
  SceneSource* sceneSource() const { return source_; }
  // Loads at once; throws when the scene cannot be built. Used at start-up.
  void loadSceneNow(const std::string& name);
  // Requests a load that happens at the end of the frame. Unknown names are reported.
  void loadScene(const std::string& name);
  void loadScene(int buildIndex);
  Scene* scene() const { return scene_.get(); }
  int buildIndexOf(const std::string& name) const;

  // One frame of `realDt` unscaled seconds.
  void frame(float realDt);
  // While paused a frame moves only the unscaled clock and the frame-start
  // services (input); game time, set-ups, physics, updates, schedules and
  // animation wait. A requested scene load still happens.
  void setPaused(bool paused) { paused_ = paused; }
  bool paused() const { return paused_; }
  // Whether the active scene's first set-ups have run, so its UI can take input.
  bool sceneIsReady() const { return sceneReadyDone_; }
  void requestQuit() { quit_ = true; }
  bool quitRequested() const { return quit_; }
  // True while frame() runs; false between frames, where the window client
  // handles its clicks and typing.
  bool inFrame() const { return inFrame_; }

  template <class S>
  S* service() const {
    auto it = services_.find(std::type_index(typeid(S)));
    return it == services_.end() ? nullptr : static_cast<S*>(it->second.get());
  }
  template <class S>
  S& addService(std::shared_ptr<S> s) {
    S& ref = *s;
    services_[std::type_index(typeid(S))] = s;
    serviceOrder_.push_back(s);
    return ref;
  }
  // Puts `s` in the place of the service of its type, in the frame order too (the
  // window client swaps the silent sound output for a real one this way).
  template <class S>
  S& replaceService(std::shared_ptr<S> s) {
    auto& slot = services_[std::type_index(typeid(S))];
    auto pos = std::find(serviceOrder_.begin(), serviceOrder_.end(), slot);
    if (!slot || pos == serviceOrder_.end()) return addService(std::move(s));
    *pos = s;
    slot = s;
    return *s;
  }

  // Authored content that does not provide what the code asks for. Reported once each.
  void reportContentError(const std::string& message);
  const std::vector<std::string>& contentErrors() const { return contentErrors_; }
  void clearContentErrors() {
    contentErrors_.clear();
    reported_.clear();
  }

  // Diagnostic rays: kept for the renderer to draw for `seconds` of game time; headless runs ignore them.
  struct DebugRay {
    Vec3 origin, direction, color;
    double until;
  };
  void debugRay(Vec3 origin, Vec3 direction, Vec3 color, float seconds = 0) {
    debugRays_.push_back({origin, direction, color, time_.gameTime + double(seconds)});
  }
  const std::vector<DebugRay>& debugRays() const { return debugRays_; }

  // Screen capture: the window client installs the real one; headless runs have none.
  std::function<void(const std::filesystem::path&)> captureScreen;
  // Whether a file is there, for the game to ask before it writes one it must not
  // overwrite (a screenshot). What the disk holds is input to the run like any other:
  // a replay answers as the recorded run's disk did.
  bool fileExists(const std::filesystem::path& path) const;
  std::function<bool(const std::filesystem::path&)> fileExistsHook;  // empty: ask the disk
  std::filesystem::path saveDir;

 private:
  void switchScene();
  void setUpsAndReady();

  Time time_;
  Random random_;
  Log log_;
  Scheduler scheduler_;
  SettingsStore* settings_ = nullptr;
  SceneSource* source_ = nullptr;
  std::unique_ptr<Scene> scene_;
  std::string pendingScene_;
  bool sceneReadyDone_ = false;
  bool quit_ = false;
  bool paused_ = false;
  bool inFrame_ = false;
  double physicsClock_ = 0;
  std::unordered_map<std::type_index, std::shared_ptr<EngineService>> services_;
  std::vector<std::shared_ptr<EngineService>> serviceOrder_;
  std::vector<std::string> contentErrors_;
  std::vector<DebugRay> debugRays_;
  std::unordered_set<std::string> reported_;
};

template <class S>
S* Component::service() const {
  S* s = engine().service<S>();
  if (!s) reportNoService(typeid(S));
  return s;
}

}  // namespace nw
