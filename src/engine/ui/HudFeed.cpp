#include "engine/ui/HudFeed.h"

#include <algorithm>

#include "engine/core/Object.h"

namespace nw {

namespace {
// Messages waiting their turn, at most.
constexpr size_t kMostWaiting = 4;
constexpr double kShortestShow = 1.2;
}  // namespace

void HudFeed::say(std::string text, double seconds, bool notInThisFrame) {
  const double t = now();
  std::erase_if(messages_, [t](const Message& m) { return m.until <= t; });
  // The same words again (a second crystal, the next pickup of food) stay up longer
  // rather than queue.
  if (!messages_.empty() && messages_.back().text == text) {
    messages_.back().until = std::max(messages_.back().until, t + seconds);
    return;
  }
  if (messages_.size() >= kMostWaiting) messages_.erase(messages_.begin());
  // A newer message cuts the one before short, once that has been up for a moment.
  double start = t;
  if (!messages_.empty()) {
    Message& before = messages_.back();
    before.until = std::min(before.until, std::max(before.from + kShortestShow, t));
    start = std::max(t, before.until);
  }
  // The frame counter moves on at the end of the frame, before the window draws it.
  const int64_t drawnAs = engine_.time().frame + 1;
  messages_.push_back({std::move(text), start, start + seconds, notInThisFrame ? drawnAs : -1});
}

const HudFeed::Message* HudFeed::message() const {
  const double t = now();
  for (const Message& m : messages_)
    if (m.from <= t && t < m.until && engine_.time().frame != m.hiddenInFrame) return &m;
  return nullptr;
}

void HudFeed::hurt(Vec3 from) {
  blow_ = {from, now()};
  ++blows_;
}

void HudFeed::fell() {
  if (fellAt_ < 0) fellAt_ = now();
}

void HudFeed::mark(Object& target, std::string name) {
  for (Marker& m : markers_)
    if (m.target.get() == &target) {
      m.name = std::move(name);
      return;
    }
  markers_.push_back({Ref<Object>(&target), std::move(name)});
}

void HudFeed::unmark(const Object& target) {
  std::erase_if(markers_, [&](const Marker& m) { return m.target.get() == &target; });
}

std::vector<HudFeed::Marker> HudFeed::markers() const {
  std::vector<Marker> live;
  for (const Marker& m : markers_)
    if (m.target) live.push_back(m);
  return live;
}

void HudFeed::sceneLoaded(Scene&) {
  messages_.clear();
  blows_ = 0;
  fellAt_ = -1;
  markers_.clear();
}

}  // namespace nw
