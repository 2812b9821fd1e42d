// Viewport points, matrices, and which camera is the main one.
#include "support/SceneFixture.h"
#include "engine/graphics/Camera.h"

namespace nw::test {
namespace {

// The camera stands away from the origin and is turned about all three axes, so a forgotten
// offset, a swapped axis or a wrong rotation order shows up in the tests. `camera` is filled in
// while the scene is built and belongs to its object.
struct CameraTest : SceneFixture {
  Camera* camera = nullptr;
  void SetUp() override {
    start([this](Scene& s) {
      Object* o = s.createObject("Eye");
      o->transform().setPosition({3, 1.7f, -2});
      o->transform().setEuler({15, 40, 5});  // pitched down, turned right, a little roll
      camera = &o->add<Camera>();
      camera->aspect = 4.0f / 3.0f;
    });
  }
};

// Bounds the distance between the points as a whole, not each coordinate by itself.
void expectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_LT(glm::length(a - b), eps) << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
                                     << ", " << b.z << ")";
}

TEST_F(CameraTest, TheViewportCentreLiesOnTheForwardRay) {
  Vec3 p = camera->position(), f = camera->forward();
  expectNear(camera->viewportToWorldPoint({0.5f, 0.5f, 0}), p);
  // Float error grows with distance, so the tolerance does too: 0.00005 at depth 0.5, but 0.025 at
  // depth 250.
  for (float d : {0.5f, 1.0f, 10.0f, 250.0f})
    expectNear(camera->viewportToWorldPoint({0.5f, 0.5f, d}), p + f * d, 1e-4f * d);
  // Forward is the object's own +z, although eye space, checked further down, looks along -z.
  expectNear(f, camera->object().transform().rotation() * Vec3(0, 0, 1));
  // Any viewport point at depth 0 is the camera itself.
  expectNear(camera->viewportToWorldPoint({0, 1, 0}), p);
}

TEST_F(CameraTest, OnScreensNarrowerThanItsNarrowestAspectTheViewKeepsItsWidth) {
  camera->fieldOfView = 44;
  camera->narrowestAspect = 1.2f;
  // Distance at depth 1 from the middle of the view to its right edge, which is the tangent of
  // half the horizontal angle.
  auto halfWidth = [&] {
    Vec3 edge = camera->viewportToWorldPoint({1, 0.5f, 1}) - camera->viewportToWorldPoint({0.5f, 0.5f, 1});
    return glm::length(edge);
  };
  // Exactly at the narrowest aspect nothing is widened yet, so this width is the one that narrower
  // screens must keep: tan(22°) * 1.2, about 0.485.
  camera->aspect = 1.2f;
  const float framed = halfWidth();
  // To keep that width the vertical angle has to open up. At aspect 0.5625 half the height becomes
  // 0.485 / 0.5625, about 0.862, which makes a vertical view of about 81.5 degrees instead of 44.
  for (float narrow : {1.0f, 0.5625f, 0.45f}) {
    camera->aspect = narrow;
    EXPECT_NEAR(halfWidth(), framed, 1e-4f) << "aspect " << narrow;
    EXPECT_GT(camera->verticalFieldOfView(), 44);
    // What the viewport helpers say is what the projection draws.
    Vec3 world = camera->viewportToWorldPoint({0.9f, 0.2f, 5});
    expectNear(camera->worldToViewportPoint(world), {0.9f, 0.2f, 5}, 1e-3f);
  }
  camera->aspect = 16.0f / 9.0f;
  // Compared exactly: above the narrowest aspect the authored angle must come through untouched,
  // not recomputed with rounding.
  EXPECT_EQ(camera->verticalFieldOfView(), 44) << "wide screens keep the authored view";
}

TEST_F(CameraTest, ViewportEdgesSpanTheFieldOfViewWithRightOnTheRight) {
  const float d = 7;
  Vec3 p = camera->position();
  Vec3 top = camera->viewportToWorldPoint({0.5f, 1, d}) - p;
  Vec3 rightEdge = camera->viewportToWorldPoint({1, 0.5f, d}) - p;
  Vec3 leftEdge = camera->viewportToWorldPoint({0, 0.5f, d}) - p;
  // Normalizing removes the depth, so the angle between the top ray and forward is half the
  // vertical view whatever d is.
  float vertical = glm::degrees(std::acos(glm::dot(glm::normalize(top), camera->forward())));
  EXPECT_NEAR(vertical, camera->fieldOfView / 2, 1e-3f);
  EXPECT_GT(glm::dot(top, camera->up()), 0);
  EXPECT_GT(glm::dot(rightEdge, camera->right()), 0);
  EXPECT_LT(glm::dot(leftEdge, camera->right()), 0);
  // The edge vectors also reach d forward; the dot products keep only the sideways and upward
  // parts, whose ratio is the aspect.
  float halfWidth = glm::dot(rightEdge, camera->right());
  float halfHeight = glm::dot(top, camera->up());
  EXPECT_NEAR(halfWidth / halfHeight, camera->aspect, 1e-4f);
}

TEST_F(CameraTest, MatricesAgreeWithViewportPoints) {
  // Eye space: the camera at the origin, forward down -z, right +x, up +y.
  glm::mat4 view = camera->viewMatrix();
  Vec3 p = camera->position();
  expectNear(Vec3(view * Vec4(p, 1)), Vec3(0));
  expectNear(Vec3(view * Vec4(p + camera->forward(), 1)), Vec3(0, 0, -1));
  expectNear(Vec3(view * Vec4(p + camera->right(), 1)), Vec3(1, 0, 0));
  expectNear(Vec3(view * Vec4(p + camera->up(), 1)), Vec3(0, 1, 0));

  // The third number is the distance along forward in world units, not a 0 to 1 depth, so the
  // samples run from 0.3 to 500.
  const Vec3 points[] = {{0.5f, 0.5f, 5}, {0, 0, 1}, {1, 1, 20}, {0.25f, 0.8f, 0.3f}, {0.9f, 0.1f, 500}};
  for (Vec3 v : points) {
    Vec3 world = camera->viewportToWorldPoint(v);
    Vec3 back = camera->worldToViewportPoint(world);
    // One tolerance covers all three coordinates and reaches 0.5 at depth 500; the clip space
    // checks below hold x and y to 0.001 at every depth.
    expectNear(back, v, 1e-3f * std::max(1.0f, v.z));
    // Through the projection, the point lands at the same place in clip space.
    Vec4 clip = camera->projectionMatrix() * view * Vec4(world, 1);
    // Viewport 0 to 1 maps to -1 to 1 after the division by w: 0.9 becomes 0.8 and 0.25 becomes
    // -0.5.
    EXPECT_NEAR(clip.x / clip.w, v.x * 2 - 1, 1e-3f);
    EXPECT_NEAR(clip.y / clip.w, v.y * 2 - 1, 1e-3f);
  }
  // OpenGL depth: -1 at the near plane, 1 at the far plane.
  Vec4 nearClip = camera->projectionMatrix() * view * Vec4(p + camera->forward() * camera->nearClip, 1);
  Vec4 farClip = camera->projectionMatrix() * view * Vec4(p + camera->forward() * camera->farClip, 1);
  EXPECT_NEAR(nearClip.z / nearClip.w, -1, 1e-4f);
  EXPECT_NEAR(farClip.z / farClip.w, 1, 1e-3f);
  // Depth keeps its sign, so a negative z is how a caller can tell that a point is behind the
  // camera.
  EXPECT_LT(camera->worldToViewportPoint(p - camera->forward() * 3.0f).z, 0);  // behind
}

TEST_F(SceneFixture, MainIsTheFirstActiveEnabledCameraTaggedMainCamera) {
  Camera *untagged = nullptr, *disabled = nullptr, *inactive = nullptr, *second = nullptr;
  start([&](Scene& s) {
    // Made first, active and enabled, so creation order alone would choose it; only the missing
    // tag rules it out.
    untagged = &s.createObject("Spectator")->add<Camera>();
    Object* a = s.createObject("A");
    a->setTag("MainCamera");
    disabled = &a->add<Camera>();
    // A switched-off component here and a switched-off object below are two separate reasons to be
    // passed over.
    disabled->setEnabled(false);
    Object* b = s.createObject("B");
    b->setTag("MainCamera");
    inactive = &b->add<Camera>();
    b->setActive(false);
    Object* c = s.createObject("C");
    c->setTag("MainCamera");
    second = &c->add<Camera>();
  });
  EXPECT_EQ(Camera::main(*engine.scene()), second);
  // Each step brings back a camera made earlier than the current main one, and it takes over at
  // once. The answer must follow the present state and creation order, not an earlier choice.
  inactive->object().setActive(true);
  EXPECT_EQ(Camera::main(*engine.scene()), inactive);
  disabled->setEnabled(true);
  EXPECT_EQ(Camera::main(*engine.scene()), disabled);
  (void)untagged;
}

TEST_F(SceneFixture, ImpossibleLensSettingsAreReported) {
  start([](Scene& s) {
    auto& c = s.createObject("BadEye")->add<Camera>();
    // Each distance is usable alone; only their order is impossible. The report is looked for
    // after one frame has run.
    c.nearClip = 5;
    c.farClip = 1;
  });
  engine.frame(1 / 60.f);
  EXPECT_TRUE(reported("BadEye: Camera.farClip must be beyond nearClip"));
}

}  // namespace
}  // namespace nw::test
