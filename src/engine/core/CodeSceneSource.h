#pragma once
// Scenes built by code: tests and benchmarks make their fixtures with this.
//   CodeSceneSource src;
//   src.add("Arena", [](Scene& s) { s.createObject("Player")->setTag("Player"); });
//   engine.setSceneSource(&src); engine.loadSceneNow("Arena");
#include <functional>
#include <map>

#include "engine/core/Engine.h"

namespace nw {

class CodeSceneSource : public SceneSource {
 public:
  using Builder = std::function<void(Scene&)>;
  void add(const std::string& name, Builder b) {
    if (!builders_.count(name)) order_.push_back(name);
    builders_[name] = std::move(b);
  }
  std::unique_ptr<Scene> build(Engine& engine, const std::string& name) override {
    auto it = builders_.find(name);
    if (it == builders_.end()) throw std::runtime_error("no scene named \"" + name + "\"");
    auto scene = std::make_unique<Scene>(engine, name, engine.buildIndexOf(name));
    it->second(*scene);
    return scene;
  }
  const std::vector<std::string>& buildOrder() const override { return order_; }

 private:
  std::map<std::string, Builder> builders_;
  std::vector<std::string> order_;
};

}  // namespace nw
