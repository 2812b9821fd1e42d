/*
 * Holds a scene's object tree and takes its components through creation, enabling, set-up,
 * per-frame calls and destruction. Objects enter through add, which registers a whole tree before
 * it activates any of it, and set-ups wait in a queue for runPendingSetUps. The per-frame lists
 * hold slots, which are places in components_, in rising order, so components run in the order
 * they were registered and an idle one costs nothing until wake lists it again. destroy only
 * queues; processDestroys marks and detaches what is due, then compacts the lists and renumbers
 * the slots.
 */
#include "engine/core/Scene.h"

#include "engine/core/Limits.h"

#include "engine/core/PoseGuard.h"
#include <algorithm>
#include <functional>
#include <limits>
#include <unordered_map>

#include "engine/core/Engine.h"

namespace nw {

Scene::Scene(Engine& engine, std::string name, int buildIndex)
    : engine_(engine), name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() { destroyAll(); }

Object* Scene::createObject(const std::string& name, Object* parent) {
  return add(std::make_shared<Object>(name), parent);
}

void Scene::registerTree(Object* o) {
  o->scene_ = this;
  objects_.push_back(o);
  indexTag(o);
  for (auto& c : o->components_) registerComponent(c.get());
  for (auto& ch : o->children_) registerTree(ch.get());
}

// A new component goes on all three lists, and listed_ is set to match. A pass that finds it not
// yet started drops it again, and the wake before its set-up brings it back.
void Scene::registerComponent(Component* c) {
  c->slot_ = uint32_t(components_.size());
  c->listed_ = Component::kIdleUpdate | Component::kIdleLateUpdate | Component::kIdlePhysicsStep;
  components_.push_back(c);
  for (auto& due : due_) due.push_back(c->slot_);
}

// Puts a component back on the lists it has dropped out of. A set listed_ bit means the slot is
// already waiting in that list or being run from it, which keeps a slot from being listed twice.
// Bit 1 << list must equal the kIdle flag that runEach is given for the same list number.
void Scene::wake(Component* c) {
  if (!c->started_ || !c->live_ || c->object_->scene_ != this) return;
  for (int list = 0; list < 3; ++list) {
    const uint8_t bit = uint8_t(1 << list);
    if ((c->listed_ & bit) || (c->idle_ & bit)) continue;
    c->listed_ |= bit;
    woken_[size_t(list)].push_back(c->slot_);
  }
}

// Puts the woken components with places in (after, before) into the list being walked,
// behind its current place; the others wait for the list's next pass.
void Scene::takeWoken(int list, uint32_t after, uint32_t before) {
  // With the walk at slot 4 and an end of 10, woken slots 2, 7 and 12 split so that 7 joins
  // passing_ and 2 and 12 stay. passing_ is sorted, so 7 lands behind the current place.
  std::vector<uint32_t>& woken = woken_[size_t(list)];
  size_t w = 0;
  for (uint32_t slot : woken) {
    if (slot > after && slot < before)
      passing_.insert(std::upper_bound(passing_.begin(), passing_.end(), slot), slot);
    else
      woken[w++] = slot;
  }
  woken.resize(w);
}

Object* Scene::add(std::shared_ptr<Object> root, Object* parent) {
  Object* r = root.get();
  r->parent_ = parent;
  if (parent)
    parent->children_.push_back(std::move(root));
  else
    roots_.push_back(std::move(root));
  // The whole tree is registered, and its active flags worked out, before any creation step runs,
  // so a step can already find the tree's other active objects by tag or name.
  registerTree(r);
  // Every object's activeInHierarchy is recomputed against its new parent; creation
  // runs for the active ones, parents before children.
  std::vector<Object*> order;
  r->collect(order);
  for (Object* o : order) {
    bool parentActive = o->parent_ ? o->parent_->activeInHierarchy_ : true;
    o->activeInHierarchy_ = o->activeSelf_ && parentActive;
  }
  for (Object* o : order)
    if (o->activeInHierarchy_ && !o->isDestroyed()) activationChanged(o, true);
  return r;
}

bool Scene::spawnRoom(const Object& original) {
  const int64_t frame = engine_.time().frame;
  if (frame != spawnFrame_) {
    spawnFrame_ = frame;
    spawns_ = 0;
  }
  // Refused requests count too, so once a frame passes its limit the rest of its copies are
  // refused as well.
  if (++spawns_ <= limits::kSpawnsPerFrame && objects_.size() < limits::kSceneObjects) return true;
  engine_.reportContentError(
      spawns_ > limits::kSpawnsPerFrame
          ? "copies of \"" + original.name() + "\": more than " + std::to_string(limits::kSpawnsPerFrame) +
                " copies asked for in one frame; the rest of that frame's are not made"
          : "copies of \"" + original.name() + "\": the scene holds " + std::to_string(limits::kSceneObjects) +
                " objects; no more are made");
  return false;
}

// Returns null when spawnRoom refuses, so callers must check. The pose is set before add because
// add runs onCreate and onEnable, which would otherwise see the copy at the original's local pose.
Object* Scene::instantiate(const Object& original, Vec3 position, Quat rotation, Object* parent) {
  if (!spawnRoom(original)) return nullptr;
  std::shared_ptr<Object> copy = cloneTree(original);
  Object* r = copy.get();
  r->parent_ = parent;  // so the world pose below is taken against the new parent
  r->transform_.setPosition(position);
  r->transform_.setRotation(rotation);
  return add(std::move(copy), parent);
}

namespace {

// Originals in the copied tree (objects and components) and what became of them.
struct CloneMaps {
  std::unordered_map<const Lifetime*, std::pair<Lifetime*, std::weak_ptr<const void>>> map;
  // A target outside the copied tree is not in the map, so the copy goes on pointing at the same
  // object as the original does.
  void remap(RefBase& r) const {
    Lifetime* t = r.target();
    if (!t) return;
    auto it = map.find(t);
    if (it != map.end()) r.assign(it->second.first, it->second.second);
  }
};

// The public fields of a component, in reflection order.
class PublicFields : public Reflector {
 public:
  std::vector<FieldPtr> out;
  void field(const char*, FieldPtr p, Access a) override {
    if (a == Access::Public) out.push_back(p);
  }
};

// Gives the place of the field itself, not of what it refers to, which lets learn turn it into an
// offset within the component.
const void* address(const FieldPtr& f) {
  return std::visit(
      [](auto& x) -> const void* {
        using P = std::decay_t<decltype(x)>;
        if constexpr (std::is_pointer_v<P>) return x;
        else if constexpr (std::is_same_v<P, RefField>) return x.ref;
        else if constexpr (std::is_same_v<P, AssetField>) return x.ref;
        else if constexpr (std::is_same_v<P, ListField>) return x.vec;
        else return x.value;
      },
      f.v);
}

// How a field of this kind is copied, wherever it sits.
FieldLayout::Slot slotFor(const FieldPtr& f) {
  using Kind = FieldLayout::Slot::Kind;
  FieldLayout::Slot slot;
  std::visit(
      [&](auto& x) {
        using P = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<P, RefField>) {
          slot.kind = Kind::Reference;
        } else if constexpr (std::is_same_v<P, TemplateRef*>) {
          // TemplateRef* is a pointer too, so this test must come before the general pointer one;
          // otherwise the root would be copied without being remapped.
          slot.kind = Kind::Template;
        } else if constexpr (std::is_pointer_v<P>) {
          using T = std::remove_pointer_t<P>;
          slot.assign = [](void* to, const void* from) { *static_cast<T*>(to) = *static_cast<const T*>(from); };
        } else if constexpr (std::is_same_v<P, AssetField>) {
          slot.assign = x.assign;
        } else if constexpr (std::is_same_v<P, ListField>) {
          slot.kind = Kind::List;
          slot.list = x.ops;
        } else if constexpr (std::is_same_v<P, EnumField>) {
          slot.kind = Kind::Enum;
          slot.getEnum = x.get;
          slot.setEnum = x.set;
        }
      },
      f.v);
  return slot;
}

// Copies the public fields of components onto fresh ones of the same class, moving
// references that point inside the copied tree onto the copy.
class FieldCopier {
 public:
  explicit FieldCopier(const CloneMaps& m) : maps_(m) {}

  void copyComponent(Component& from, Component& to) {
    // The first copy of a class goes through reflect() and calls learn; if the layout proves
    // Fixed, later copies use the stored offsets alone. Offsets hold for one exact class, hence
    // the type test, and a mismatch merely falls back to reflection.
    FieldLayout& layout = to.fieldLayout();
    if (layout.known == FieldLayout::Known::Fixed && layout.type == &typeid(to)) {
      auto* src = reinterpret_cast<const char*>(&from);
      auto* dst = reinterpret_cast<char*>(&to);
      for (const FieldLayout::Slot& s : layout.slots) copy(s, dst + s.offset, src + s.offset);
      return;
    }
    PublicFields a, b;
    from.reflect(a);  // reflect() only reads: it has no side effects
    to.reflect(b);
    for (size_t i = 0; i < a.out.size() && i < b.out.size(); ++i) {
      if (a.out[i].v.index() != b.out[i].v.index()) continue;
      copy(slotFor(a.out[i]), const_cast<void*>(address(b.out[i])), address(a.out[i]));
    }
    if (layout.known == FieldLayout::Known::NotYet) learn(layout, from, to, a.out, b.out);
  }

 private:
  void copy(const FieldLayout::Slot& s, void* to, const void* from) const {
    using Kind = FieldLayout::Slot::Kind;
    switch (s.kind) {
      case Kind::Value:
        s.assign(to, from);
        break;
      case Kind::Reference:
        *static_cast<RefBase*>(to) = *static_cast<const RefBase*>(from);
        // The reference is copied as it is first, and remap then changes it only if its target was
        // copied too.
        maps_.remap(*static_cast<RefBase*>(to));
        break;
      case Kind::Template:
        *static_cast<TemplateRef*>(to) = *static_cast<const TemplateRef*>(from);
        maps_.remap(static_cast<TemplateRef*>(to)->root);
        break;
      case Kind::List:
        s.list->assign(to, from);
        remapList(ListField{to, s.list});
        break;
      case Kind::Enum:
        s.setEnum(to, s.getEnum(from));
        break;
    }
  }

  // Fields found at the same place in both objects are found by position from now
  // on; a class that keeps some elsewhere (behind a pointer, say) is always reflected.
  static void learn(FieldLayout& layout, Component& from, Component& to, const std::vector<FieldPtr>& a,
                    const std::vector<FieldPtr>& b) {
    // A field at 0x1040 in an original at 0x1000 and at 0x2040 in a copy at 0x2000 is 0x40 in for
    // both, so it gets a slot. One mismatch in count, kind or offset makes the whole class Varies.
    // A vector member still counts as fixed, since its address is that of the vector, not of its
    // elements.
    const auto base = [](const Component& c) { return reinterpret_cast<uintptr_t>(&c); };
    bool fixed = a.size() == b.size();
    for (size_t i = 0; fixed && i < a.size(); ++i) {
      uintptr_t pa = reinterpret_cast<uintptr_t>(address(a[i])), pb = reinterpret_cast<uintptr_t>(address(b[i]));
      fixed = a[i].v.index() == b[i].v.index() && pa >= base(from) && pb >= base(to) &&
              pa - base(from) == pb - base(to);
      if (fixed) {
        layout.slots.push_back(slotFor(a[i]));
        layout.slots.back().offset = pa - base(from);
      }
    }
    layout.known = fixed ? FieldLayout::Known::Fixed : FieldLayout::Known::Varies;
    layout.type = &typeid(to);
    if (!fixed) layout.slots.clear();
  }

  void remapList(const ListField& l) const {
    size_t n = l.ops->size(l.vec);
    for (size_t i = 0; i < n; ++i) {
      // The element's FieldPtr points into the vector, so remapping through it changes the copied
      // list in place.
      FieldPtr e = l.ops->at(l.vec, i);
      if (auto* r = std::get_if<RefField>(&e.v)) {
        maps_.remap(*r->ref);
      } else if (auto* t = std::get_if<TemplateRef*>(&e.v)) {
        maps_.remap((*t)->root);
      } else if (auto* inner = std::get_if<ListField>(&e.v)) {
        remapList(*inner);
      } else {
        return;  // a list of plain values holds no references
      }
    }
  }
  const CloneMaps& maps_;
};

}  // namespace

// The result belongs to no scene: it has no scene_, is on no list and has run no creation step
// until add takes it. createFresh leaves private fields at their starting values, and only
// enabled_ and the public fields are carried over.
std::shared_ptr<Object> Scene::cloneTree(const Object& original) {
  CloneMaps maps;
  std::vector<std::pair<Component*, Component*>> pairs;  // original, copy

  // First the whole tree with fresh components, so every reference can be remapped.
  std::function<std::shared_ptr<Object>(const Object&, Object*)> copy = [&](const Object& src, Object* parent) {
    auto o = std::make_shared<Object>(src.name_);
    o->tag_ = src.tag_;
    o->activeSelf_ = src.activeSelf_;
    // Worked out as if the copy had no parent; add recomputes it under the real one.
    o->activeInHierarchy_ = src.activeSelf_ && (parent ? parent->activeInHierarchy_ : true);
    o->parent_ = parent;
    o->transform_.setLocalPosition(src.transform_.localPosition());
    o->transform_.setLocalRotation(src.transform_.localRotation());
    o->transform_.setLocalScale(src.transform_.localScale());
    maps.map.emplace(&src, std::make_pair(static_cast<Lifetime*>(o.get()), o->lifeToken()));
    o->components_.reserve(src.components_.size());
    for (auto& c : src.components_) {
      std::shared_ptr<Component> cc = c->createFresh();
      cc->object_ = o.get();
      cc->enabled_ = c->enabled_;
      maps.map.emplace(c.get(), std::make_pair(static_cast<Lifetime*>(cc.get()), cc->lifeToken()));
      pairs.emplace_back(c.get(), cc.get());
      o->components_.push_back(std::move(cc));
    }
    o->children_.reserve(src.children_.size());
    for (auto& ch : src.children_) o->children_.push_back(copy(*ch, o.get()));
    return o;
  };
  maps.map.reserve(64);
  std::shared_ptr<Object> root = copy(original, nullptr);

  // Then the authored fields.
  FieldCopier copier(maps);
  for (auto [from, to] : pairs) copier.copyComponent(*from, *to);
  return root;
}

void Scene::destroy(Object* o, float delay) {
  if (!o || o->isDestroyed() || o->scene_ != this) return;
  if (delay <= 0) {
    o->destroyRequested_ = true;
    // Minus infinity is due at whatever time processDestroys is given. A delay of 2 asked for at
    // 12.5 is due at 14.5.
    pendingDestroy_.push_back({ObjectRef(o), -std::numeric_limits<double>::infinity()});
  } else {
    pendingDestroy_.push_back({ObjectRef(o), engine_.time().gameTime + double(delay)});
  }
}

Object* Scene::findWithTag(const std::string& tag) const {
  auto it = byTag_.find(tag);
  if (it == byTag_.end()) return nullptr;
  // The list is in id order, so the earliest created active object is the one returned.
  for (Object* o : it->second)
    if (o->activeInHierarchy_ && !o->isDestroyed()) return o;
  return nullptr;
}

std::vector<Object*> Scene::findAllWithTag(const std::string& tag) const {
  std::vector<Object*> out;
  auto it = byTag_.find(tag);
  if (it == byTag_.end()) return out;
  for (Object* o : it->second)
    if (o->activeInHierarchy_ && !o->isDestroyed()) out.push_back(o);
  return out;
}

Object* Scene::find(const std::string& name) const {
  for (Object* o : objects_)
    if (o->name_ == name && o->activeInHierarchy_ && !o->isDestroyed()) return o;
  return nullptr;
}

std::vector<Object*> Scene::roots() const {
  std::vector<Object*> out;
  for (auto& r : roots_) out.push_back(r.get());
  return out;
}

void Scene::indexTag(Object* o) {
  auto& v = byTag_[o->tag_];
  // Ids grow with creation, so keeping each list sorted by id keeps creation order.
  auto pos = std::upper_bound(v.begin(), v.end(), o, [](Object* a, Object* b) { return a->id_ < b->id_; });
  v.insert(pos, o);
}

void Scene::unindexTag(Object* o, const std::string& tag) {
  auto it = byTag_.find(tag);
  if (it != byTag_.end()) std::erase(it->second, o);
}

void Scene::queueSetUp(Component* c) {
  if (c->started_ || c->queuedForStart_) return;
  c->queuedForStart_ = true;
  // Held as a Ref, so a component destroyed before its turn reads as null and is skipped.
  pendingSetUp_.push_back(Ref<Component>(c));
}

// onCreate runs once, on first activation, even for a disabled component; onEnable runs each time
// one goes live. The conditions are tested again after onCreate, which may have disabled the
// component or deactivated its object.
void Scene::activationChanged(Object* o, bool nowActive) {
  // By index: a creation step may add components to its own object.
  for (size_t i = 0; i < o->components_.size(); ++i) {
    Component* c = o->components_[i].get();
    if (!o->activeInHierarchy_ && nowActive) return;  // deactivated again by an earlier creation step
    if (nowActive) {
      if (!c->created_) {
        c->created_ = true;
        PoseWriter writer(c);
        c->onCreate();
      }
      if (c->enabled_ && !c->live_ && o->activeInHierarchy_) {
        c->live_ = true;
        PoseWriter writer(c);
        // Matters only when a component is enabled again: wake does nothing before started_ is
        // set, and runPendingSetUps does the first waking.
        wake(c);
        c->onEnable();
      }
      if (c->enabled_ && !c->started_) queueSetUp(c);
    } else if (c->live_) {
      c->live_ = false;
      c->onDisable();
    }
  }
}

void Scene::runPendingSetUps() {
  // Set-ups may spawn objects whose own set-ups then run in the same pass.
  while (!pendingSetUp_.empty()) {
    std::vector<Ref<Component>> batch;
    batch.swap(pendingSetUp_);
    for (auto& r : batch) {
      Component* c = r.get();
      if (!c) continue;
      // Cleared before the active test, so that a component skipped as inactive can be queued
      // again when it is next activated.
      c->queuedForStart_ = false;
      if (c->started_ || !c->isActiveAndEnabled()) continue;  // waits until it is first active
      c->started_ = true;
      PoseWriter writer(c);
      wake(c);
      c->setUp();
    }
  }
}

// Runs one list in slot order and rebuilds due for the next pass. With due {0, 2, 5} and woken
// {3}, the pass runs 0, 2, 3, 5; if 2 goes idle, due ends as {0, 3, 5}. passing_ is shared by all
// three lists, so no component call may start another pass, and slots must not be renumbered
// during one.
template <void (Component::*Call)(), uint8_t Idle, int List>
void Scene::runEach() {
  std::vector<uint32_t>& due = due_[size_t(List)];
  std::vector<uint32_t>& woken = woken_[size_t(List)];
  // Components added by a call join the list's end and wait for the next frame.
  const auto end = uint32_t(components_.size());
  passing_.swap(due);
  due.clear();
  if (!woken.empty()) {
    std::sort(woken.begin(), woken.end());
    const size_t had = passing_.size();
    passing_.insert(passing_.end(), woken.begin(), woken.end());
    std::inplace_merge(passing_.begin(), passing_.begin() + std::ptrdiff_t(had), passing_.end());
    woken.clear();
  }
  // Whatever a call adds goes to `due` behind what is kept, so that is gathered apart.
  std::vector<uint32_t> added;
  // Walked by index, as takeWoken may insert into passing_ and move its storage.
  for (size_t k = 0; k < passing_.size(); ++k) {
    const uint32_t i = passing_[k];
    Component* c = components_[i];
    if (!c->started_ || !c->live_ || c->isDestroyed()) {
      c->listed_ &= uint8_t(~Idle);
      continue;
    }
    const size_t before = due.size();
    PoseWriter writer(c);
    (c->*Call)();
    // If slot 2 spawns slot 9 while due is {0}, due becomes {0, 9}. Moving 9 to added lets 2 and 5
    // follow 0, and the list ends sorted as {0, 2, 5, 9}.
    if (due.size() != before) {
      added.insert(added.end(), due.begin() + std::ptrdiff_t(before), due.end());
      due.resize(before);
    }
    if (c->idle_ & Idle) {
      c->listed_ &= uint8_t(~Idle);
    } else {
      due.push_back(i);
    }
    if (!woken.empty()) takeWoken(List, i, end);
  }
  due.insert(due.end(), added.begin(), added.end());
}

void Scene::runUpdates() {
  runEach<&Component::update, Component::kIdleUpdate, 0>();
}

void Scene::runLateUpdates() {
  runEach<&Component::lateUpdate, Component::kIdleLateUpdate, 1>();
}

void Scene::runPhysicsSteps() {
  runEach<&Component::physicsStep, Component::kIdlePhysicsStep, 2>();
}

void Scene::processDestroys(double gameTime) {
  std::vector<PendingDestroy> keep;
  std::vector<Object*> due;
  for (auto& p : pendingDestroy_) {
    Object* o = p.object.get();
    if (!o) continue;
    if (p.due <= gameTime)
      due.push_back(o);
    else
      keep.push_back(std::move(p));
  }
  // Swapped before any callback runs, so a destroy() called from onDisable or onDestroy is queued
  // for the next call and not lost.
  pendingDestroy_.swap(keep);
  // An object may be listed twice, or after its parent; marking covers the whole subtree, so the
  // later entry is skipped.
  for (Object* o : due)
    if (!o->isDestroyed()) {
      markDestroyed(o, /*unindex=*/true);
      detach(o);
    }
  flushDestroyed();
}

// Components are flagged one by one, objects only after all callbacks. So an onDestroy can still
// reach the tree's objects through a Ref, while components already dealt with read as empty.
// onDestroy also runs on components that were never created or enabled, so it must not count on
// onCreate.
void Scene::markDestroyed(Object* o, bool unindex) {
  std::vector<Object*> all;
  o->collect(all);
  for (Object* x : all) {
    for (auto& c : x->components_) {
      if (c->live_) {
        c->live_ = false;
        c->onDisable();
      }
      c->onDestroy();
      c->destroyed_ = true;
    }
  }
  for (Object* x : all) {
    x->destroyed_ = true;
    if (unindex) unindexTag(x, x->tag_);
  }
}

void Scene::detach(Object* o) {
  // Kept alive until the lists of raw pointers have been compacted.
  graveyard_.push_back(o->shared_from_this());
  if (o->parent_)
    std::erase_if(o->parent_->children_, [&](auto& c) { return c.get() == o; });
  else
    std::erase_if(roots_, [&](auto& c) { return c.get() == o; });
}

// moved_ maps old slots to new ones. If slots 1 and 3 of five are destroyed, it reads {0, gone, 1,
// gone, 2}, and a due list {0, 1, 4} becomes {0, 2}. Order is kept, so the lists stay sorted. The
// graveyard is emptied last because the passes above still read the destroyed objects and
// components.
void Scene::flushDestroyed() {
  if (graveyard_.empty()) return;
  std::erase_if(objects_, [](Object* x) { return x->isDestroyed(); });
  constexpr uint32_t kGone = std::numeric_limits<uint32_t>::max();
  moved_.assign(components_.size(), kGone);
  uint32_t kept = 0;
  for (size_t i = 0; i < components_.size(); ++i) {
    if (components_[i]->isDestroyed()) continue;
    moved_[i] = kept;
    components_[kept++] = components_[i];
  }
  components_.resize(kept);
  for (auto* lists : {&due_, &woken_})
    for (auto& due : *lists) {
      size_t w = 0;
      for (uint32_t i : due)
        if (moved_[i] != kGone) due[w++] = moved_[i];
      due.resize(w);
    }
  for (uint32_t i = 0; i < kept; ++i) components_[i]->slot_ = i;
  graveyard_.clear();
}

void Scene::destroyAll() {
  // Everything goes at once: one pass over the lists, not one per object.
  std::vector<std::shared_ptr<Object>> all;
  all.swap(roots_);
  for (auto& r : all) markDestroyed(r.get(), /*unindex=*/false);
  // These lists hold raw pointers and slots, so they are emptied before all.clear() lets the
  // objects go.
  byTag_.clear();
  objects_.clear();
  components_.clear();
  for (auto& due : due_) due.clear();
  for (auto& woken : woken_) woken.clear();
  pendingDestroy_.clear();
  pendingSetUp_.clear();
  graveyard_.clear();
  all.clear();
  templates_.clear();
}

}  // namespace nw
