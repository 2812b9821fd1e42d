#include "engine/core/Engine.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <utility>

#include "engine/core/PoseGuard.h"
#include "engine/core/Registry.h"
#include "engine/settings/SettingsStore.h"

namespace nw {

namespace {

// A service's name as its class reads ("nw::PhysicsWorld"), for the pose guard's report.
const char* serviceName(const EngineService& s) {
  static std::unordered_map<std::type_index, std::string> names;
  auto [it, fresh] = names.try_emplace(std::type_index(typeid(s)));
  if (fresh) {
    int status = 0;
    char* readable = abi::__cxa_demangle(typeid(s).name(), nullptr, nullptr, &status);
    it->second = status == 0 && readable ? readable : typeid(s).name();
    std::free(readable);
  }
  return it->second.c_str();
}

// One hook of one service, with the service named as the writer of what it moves.
struct ServiceCall {
  explicit ServiceCall(EngineService& s) : writer(serviceName(s)), service(s) {}
  EngineService* operator->() { return &service; }
  PoseWriter writer;
  EngineService& service;
};

}  // namespace

// Class statics hold what one run remembers across its scenes; a new engine is a new run.
Engine::Engine(uint64_t seed) : random_(seed), scheduler_(*this) { ComponentRegistry::instance().resetStatics(); }

Engine::~Engine() {
  if (scene_) {
    scene_->destroyAll();
    for (auto& s : serviceOrder_) ServiceCall(*s)->sceneUnloading(*scene_);
  }
  scheduler_.clear();
  scene_.reset();
}

bool Engine::fileExists(const std::filesystem::path& path) const {
  if (fileExistsHook) return fileExistsHook(path);
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

SettingsStore& Engine::settings() {
  if (!settings_) throw std::logic_error("the engine has no settings store");
  return *settings_;
}

int Engine::buildIndexOf(const std::string& name) const {
  if (!source_) return -1;
  auto& order = source_->buildOrder();
  for (size_t i = 0; i < order.size(); ++i)
    if (order[i] == name) return int(i);
  return -1;
}

void Engine::loadSceneNow(const std::string& name) {
  if (!source_) throw std::runtime_error("no scene source");
  // The old scene goes first, so services see one scene's components at a time.
  std::string previous = scene_ ? scene_->name() : "";
  if (scene_) {
    scene_->destroyAll();
    for (auto& s : serviceOrder_) ServiceCall(*s)->sceneUnloading(*scene_);
    scene_.reset();
  }
  scheduler_.clear();
  sceneReadyDone_ = false;
  try {
    scene_ = source_->build(*this, name);
  } catch (...) {
    if (previous.empty() || previous == name) throw;
    scene_ = source_->build(*this, previous);  // stay where we were
    for (auto& s : serviceOrder_) ServiceCall(*s)->sceneLoaded(*scene_);
    throw;
  }
  for (auto& s : serviceOrder_) ServiceCall(*s)->sceneLoaded(*scene_);
}

void Engine::loadScene(const std::string& name) {
  if (buildIndexOf(name) < 0) {
    reportContentError("scene \"" + name + "\" is not in the build");
    return;
  }
  pendingScene_ = name;
}

void Engine::loadScene(int buildIndex) {
  if (!source_ || buildIndex < 0 || size_t(buildIndex) >= source_->buildOrder().size()) {
    reportContentError("no scene with build index " + std::to_string(buildIndex));
    return;
  }
  pendingScene_ = source_->buildOrder()[size_t(buildIndex)];
}

void Engine::reportContentError(const std::string& message) {
  if (!reported_.insert(message).second) return;
  contentErrors_.push_back(message);
  log_.line("content error: " + message);
}

void Engine::setUpsAndReady() {
  scene_->runPendingSetUps();
  if (!sceneReadyDone_) {
    // The level's generators spawn in their set-ups; navigation is built on what they made.
    sceneReadyDone_ = true;
    for (auto& s : serviceOrder_) ServiceCall(*s)->sceneReady(*scene_);
    scene_->runPendingSetUps();
  }
}

namespace {

// Saves asked for during a frame become one write at its end; the guard ends
// the hold even when a frame is cut short by an exception.
class SaveBatch {
 public:
  explicit SaveBatch(SettingsStore* store) : store_(store) {
    if (store_) store_->holdSaves();
  }
  ~SaveBatch() { release(); }
  void release() {
    if (store_) std::exchange(store_, nullptr)->releaseSaves();
  }

 private:
  SettingsStore* store_;
};

}  // namespace

void Engine::frame(float realDt) {
  if (!scene_) return;
  Scene& scene = *scene_;
  struct InFrame {
    bool& flag;
    explicit InFrame(bool& f) : flag(f) { flag = true; }
    ~InFrame() { flag = false; }
  } inFrame(inFrame_);
  SaveBatch saves(settings_);
  time_.unscaledDeltaTime = realDt;
  time_.sinceStart += realDt;
  const double gameTimeBefore = time_.gameTime;
  float dt = paused_ ? 0 : realDt * time_.timeScale;
  time_.gameTime += dt;

  // A new scene is set up before the first input reaches it: a click in its
  // first frame finds the menu it clicks ready.
  if (!sceneReadyDone_ && !paused_) setUpsAndReady();
  for (auto& s : serviceOrder_) ServiceCall(*s)->frameStart(scene);
  if (paused_) {
    // The clock and the input (a script driving the pause menu) go on; the game does not.
    time_.gameTime = gameTimeBefore;
    time_.deltaTime = 0;
    for (Component* c : scene.components())
      if (c->hasStarted() && c->isActiveAndEnabled() && !c->isDestroyed()) c->pausedUpdate();
    for (auto& s : serviceOrder_) ServiceCall(*s)->frameOver(scene);
    ++time_.frame;
    saves.release();
    if (!pendingScene_.empty()) switchScene();
    return;
  }
  std::erase_if(debugRays_, [&](const DebugRay& r) { return r.until < time_.gameTime; });
  setUpsAndReady();

  // 1. Physics steps: as many fixed steps as game time requires.
  const double step = time_.fixedDeltaTime;
  int steps = int(std::floor((time_.gameTime - physicsClock_) / step + 1e-9));
  for (int i = 0; i < steps && i < 50; ++i) {
    time_.deltaTime = time_.fixedDeltaTime;
    scene.runPhysicsSteps();
    for (auto& s : serviceOrder_) ServiceCall(*s)->physicsStep(scene, time_.fixedDeltaTime);
    physicsClock_ += step;
  }
  if (steps >= 50) physicsClock_ = time_.gameTime;  // a stall: drop the backlog rather than spiral
  time_.deltaTime = dt;

  // 2. Per-frame steps; objects spawned during physics get their set-up first.
  scene.runPendingSetUps();
  scene.runUpdates();
  scene.runLateUpdates();
  // 3. Scheduled calls and routines.
  scheduler_.run(time_.gameTime);
  // 4. Animators advance and fire their events.
  for (auto& s : serviceOrder_) ServiceCall(*s)->animate(scene, dt);
  // 5. Destructions, then a requested scene load.
  scene.processDestroys(time_.gameTime);
  for (auto& s : serviceOrder_) ServiceCall(*s)->frameEnd(scene);
  for (auto& s : serviceOrder_) ServiceCall(*s)->frameOver(scene);
  ++time_.frame;
  saves.release();  // before a scene load, so the next scene starts from what is on disk
  if (!pendingScene_.empty()) switchScene();
}

void Engine::switchScene() {
  std::string name = std::move(pendingScene_);
  pendingScene_.clear();
  try {
    loadSceneNow(name);
  } catch (const std::exception& e) {
    reportContentError(std::string("scene \"") + name + "\" failed to load: " + e.what());
  }
}

}  // namespace nw
