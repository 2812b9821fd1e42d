#pragma once
// The camera rig keeps the view of the hero clear.
//
// The player's controller eases the main camera toward authored anchors behind and
// around the hero. Whatever stands between the hero and that pose (a tree, a wall, a
// crate, the body of an enemy) would otherwise fill the screen. Late in every frame,
// after every step that moves the camera (anchors, zoom, shakes, bullet time), the
// rig casts rays from a pivot in the hero's head to the camera and to the corners of
// a small square around it; when one is blocked it brings the camera in front of
// the obstacle at once. Once the way is clear again the controller's own easing
// carries the camera back out to the anchor, so the view never snaps outward.
//
// Contract:
//   - it sits on the main camera's object; `hero` is the object framed (the first
//     object tagged "Player" when not given), the pivot lies `pivotHeight` above it;
//   - at the end of every frame nothing solid, and no body of an enemy (a trigger
//     on `bodyLayer` whose object is tagged `bodyTag`), lies between the pivot and
//     the camera, so the camera is inside no such collider that does not also hold
//     the pivot. An enemy's fists and hit zones are let through: a blow that reaches
//     over the hero's shoulder does not snatch the view;
//   - it moves the camera only toward the pivot and never turns it: where the game
//     aims stays where it was;
//   - pulled in closer than `seeThrough` to the pivot, the camera's near plane moves
//     out past the hero's head, so the view shows the fight and not the inside of a
//     hat; further out it is the camera's own again.
#include <string>

#include "engine/core/Object.h"

namespace nw {

class CameraRig : public Component {
  NW_COMPONENT(CameraRig)
 public:
  Ref<Object> hero;
  float pivotHeight = 0.75f;  // the hero's head, above its object's position
  float clearance = 0.3f;     // kept between the camera and what it was pulled in front of
  float probe = 0.25f;        // half the side of the square of rays: about the near plane and then some
  float closest = 0.35f;      // never nearer the pivot than this
  float seeThrough = 1.2f;    // nearer than this the hero's head is clipped away
  float headRadius = 0.5f;
  std::string bodyLayer = "Enemy";
  std::string bodyTag = "TheEnemy";

  void setUp() override;
  void lateUpdate() override;
  void reflect(Reflector& r) override;

  // Where the camera would stand if the way from the pivot to `wanted` were kept clear.
  Vec3 clearPosition(Vec3 pivot, Vec3 wanted) const;

 private:
  // The share (0..1) of the way from `from` to `to` that is free.
  float freeShare(Vec3 from, Vec3 to) const;
  bool pulledIn = false;  // the camera stood behind something in the last frame
  float ownNearClip = -1;  // the camera's near plane as authored
};

}  // namespace nw
