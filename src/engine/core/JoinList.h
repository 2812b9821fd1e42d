#pragma once
// The live members of a service (audio sources, animators) in the order they
// joined, with joining and leaving in constant time. A scene of a hundred thousand
// enemies adds and removes that many members while it loads and unloads; a scan
// of the list at each one made that quadratic.
//
// Leaving empties the member's slot; the slots are closed up (order kept) by
// compact(), which the service calls once a frame, and at once when more than half
// of the slots are empty. Members that were destroyed without leaving read empty
// and go at the next compact().
#include <cstddef>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"

namespace nw {

template <class T>
class JoinList {
 public:
  void add(T* m) {
    if (!m) return;
    auto [it, fresh] = slot_.try_emplace(m, members_.size());
    // The same address may be a member that died without leaving: then it joins anew.
    if (!fresh && members_[it->second].get() == m) return;
    it->second = members_.size();
    members_.emplace_back(m);
    ++live_;
  }

  void remove(T* m) {
    auto it = slot_.find(m);
    if (it == slot_.end()) return;
    // A slot a member's entry points at has not been emptied by a leave yet.
    members_[it->second].reset();
    --live_;
    slot_.erase(it);
    if (live_ * 2 < members_.size()) compact();
  }

  // Closes up the empty slots, keeping the order of the rest.
  void compact() {
    size_t kept = 0;
    for (size_t i = 0; i < members_.size(); ++i) {
      if (members_[i].empty()) continue;
      members_[kept] = members_[i];
      slot_[members_[kept].get()] = kept;
      ++kept;
    }
    members_.resize(kept);
    std::erase_if(slot_, [&](const auto& e) { return e.second >= kept || members_[e.second].get() != e.first; });
    live_ = kept;
  }

  void clear() {
    members_.clear();
    slot_.clear();
    live_ = 0;
  }

  // Slots in join order; some may read empty until the next compact().
  const std::vector<Ref<T>>& slots() const { return members_; }
  // Members that have joined and not left (destroyed ones until the next compact()).
  size_t size() const { return live_; }

 private:
  std::vector<Ref<T>> members_;
  std::unordered_map<const T*, size_t> slot_;
  size_t live_ = 0;
};

}  // namespace nw
