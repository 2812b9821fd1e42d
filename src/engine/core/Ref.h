#pragma once
// A reference to a scene object or component that reads as empty once its target
// is destroyed. Game code keeps these in fields; raw pointers never outlive a frame.
#include <memory>

namespace nw {

class Object;
class Component;

// Anything a Ref can point at: objects and components. The flag is set when the
// destruction takes effect, before the memory goes, so stale handles read empty
// even while some frame-local list still keeps the target alive.
class Lifetime {
 public:
  bool isDestroyed() const { return destroyed_; }

 protected:
  friend class Scene;
  bool destroyed_ = false;
};

class RefBase {
 public:
  bool empty() const { return target() == nullptr; }
  explicit operator bool() const { return !empty(); }
  Lifetime* target() const {
    if (raw_ == nullptr || alive_.expired() || raw_->isDestroyed()) return nullptr;
    return raw_;
  }
  void reset() {
    alive_.reset();
    raw_ = nullptr;
  }
  void assign(Lifetime* raw, std::weak_ptr<const void> alive) {
    raw_ = raw;
    alive_ = std::move(alive);
  }
  bool operator==(const RefBase& o) const { return target() == o.target(); }

 protected:
  std::weak_ptr<const void> alive_;
  Lifetime* raw_ = nullptr;
};

template <class T>
class Ref : public RefBase {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) { set(p); }  // NOLINT: a Ref is made from a pointer as freely as assigned
  void set(T* p) {
    if (p == nullptr) {
      reset();
    } else {
      assign(static_cast<Lifetime*>(p), p->lifeToken());
    }
  }
  Ref& operator=(T* p) {
    set(p);
    return *this;
  }
  T* get() const { return static_cast<T*>(target()); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  operator T*() const { return get(); }  // NOLINT
};

using ObjectRef = Ref<Object>;

}  // namespace nw
