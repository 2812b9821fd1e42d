// A thousand primitive objects - twenty meshes, ten textured materials - and the
// generated Level1 drawn at 1280 x 720: draw calls per frame and frames per second,
// swap included. The whole frame too: the generated level at night with a crowd
// closing in on the player, the game's frame and the drawing, at a fixed render
// scale or one that adapts to a 60 Hz display.
//
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x720x24" build/bench/render/bench_render
//   (NIGHTWAVE_GL=es before it: the same on an OpenGL ES 3.0 context)
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <SDL.h>

#include "engine/core/CodeSceneSource.h"
#include "engine/core/Object.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/content/ContentLibrary.h"
#include "engine/render/RenderScale.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneFramebuffer.h"
#include "engine/settings/SettingsStore.h"
#include "game/ContentGame.h"
#include "../support/LevelCrowd.h"

namespace {

using namespace nw;

constexpr int kWidth = 1280, kHeight = 720;
// The material count divides the mesh count, so an object's number modulo 20 fixes both: the crowd
// has 20 mesh and material pairs of 50 objects each. Changing either count changes how many pairs
// there are to batch.
constexpr int kObjects = 1000, kMeshes = 20, kMaterials = 10;

// Seeds 0 to 9 keep each channel within a byte: seed 9 gives 220, 65, 180. From seed 11 on, red
// would pass 255 and wrap in the cast.
std::shared_ptr<Texture> checker(int seed) {
  auto t = std::make_shared<Texture>();
  t->width = t->height = 32;
  t->rgba.resize(32 * 32 * 4);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      // Integer division makes cells of 8 texels, four to a side. Texel (8, 0) gives 1 and takes
      // the seed's colour; (8, 8) gives 2, which is even, and takes the pale one.
      bool on = ((x / 8) + (y / 8)) & 1;
      uint8_t* p = &t->rgba[size_t((y * 32 + x) * 4)];
      p[0] = uint8_t(on ? 40 + seed * 20 : 230);
      p[1] = uint8_t(on ? 200 - seed * 15 : 220);
      p[2] = uint8_t(on ? 90 + seed * 10 : 200);
      p[3] = 255;
    }
  return t;
}

// Bodies of two to four parts, like the game's props and characters.
std::shared_ptr<Mesh> body(int i) {
  // The shape, part count and painted flags depend only on i modulo 6, so body(0) and body(6) look
  // alike yet are separate Mesh objects. Body 5 has four parts with shapes 5, 1, 3, 5 and scales
  // 1, 0.8, 0.6, 0.4, and its top part is unpainted.
  auto m = std::make_shared<Mesh>();
  int parts = 2 + i % 3;
  for (int p = 0; p < parts; ++p) {
    MeshPart part{Primitive((i + p * 2) % 6)};
    part.position = {0, 0.5f + 0.6f * float(p), 0};
    part.scale = Vec3(1.0f - 0.2f * float(p));
    part.painted = p != parts - 1 || i % 2 == 0;
    part.color = {0.9f, 0.8f, 0.7f, 1};
    m->parts.push_back(part);
  }
  return m;
}

void buildCrowd(Scene& s) {
  std::vector<std::shared_ptr<Mesh>> meshes;
  for (int i = 0; i < kMeshes; ++i) meshes.push_back(body(i));
  std::vector<std::shared_ptr<Material>> materials;
  for (int i = 0; i < kMaterials; ++i) {
    auto m = std::make_shared<Material>();
    m->textures["_MainTex"] = checker(i);
    materials.push_back(m);
  }
  Object* cam = s.createObject("Camera");
  cam->setTag("MainCamera");
  cam->transform().setPosition({0, 14, -22});
  cam->transform().setEuler({32, 0, 0});
  cam->add<Camera>().fieldOfView = 60;
  Object* sun = s.createObject("Sun");
  sun->transform().setEuler({50, 30, 0});
  sun->add<Light>();
  auto ground = std::make_shared<Mesh>();
  ground->parts.push_back(MeshPart{Primitive::Plane});
  Object* g = s.createObject("Ground");
  g->transform().setLocalScale({80, 1, 80});
  g->add<MeshRenderer>().mesh = ground;
  // A 40 x 25 grid in front of the camera, all of it in view.
  for (int i = 0; i < kObjects; ++i) {
    Object* o = s.createObject("o" + std::to_string(i));
    // The column is i % 40 and the row is the integer quotient i / 40. Object 999 is column 39,
    // row 24, so it stands at x 22.8, z 32.4.
    o->transform().setPosition({float(i % 40 - 20) * 1.2f, 0, float(i / 40) * 1.6f - 6});
    o->transform().setEuler({0, float(i * 37 % 360), 0});
    auto& mr = o->add<MeshRenderer>();
    mr.mesh = meshes[size_t(i % kMeshes)];
    mr.setSharedMaterial(materials[size_t(i % kMaterials)]);
  }
}

struct Display {
  SDL_Window* window = nullptr;
  SDL_GLContext gl = nullptr;
  std::string problem;
  Display() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
      problem = std::string("no display: ") + SDL_GetError();
      return;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && (std::string(driver) == "offscreen" || std::string(driver) == "dummy") &&
        !std::getenv("SDL_VIDEODRIVER")) {
      problem = "no display (run under xvfb-run)";
      return;
    }
    // NIGHTWAVE_GL=es draws on an OpenGL ES 3.0 context, as the game's --gl es does.
    const bool es = std::getenv("NIGHTWAVE_GL") && std::string(std::getenv("NIGHTWAVE_GL")) == "es";
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    window = SDL_CreateWindow("bench_render", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL);
    if (window) gl = SDL_GL_CreateContext(window);
    if (!gl) {
      problem = std::string("no OpenGL 3.3 context: ") + SDL_GetError();
      return;
    }
    SDL_GL_SetSwapInterval(0);  // measure the drawing, not the display's rate
    std::fprintf(stderr, "bench_render: on %s\n", reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    problem = Renderer::contextProblem();
  }
  ~Display() {
    if (gl) SDL_GL_DeleteContext(gl);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
  }
};

Display& display() {
  // Built on first use and shared by both drawing benchmarks, so a failed set-up is tried once and
  // its reason kept.
  static Display d;
  return d;
}

// The crowd scene, loaded and one frame in, so every set-up has run.
void loadCrowd(Engine& engine, CodeSceneSource& source) {
  source.add("Crowd", buildCrowd);
  engine.setSceneSource(&source);
  engine.loadSceneNow("Crowd");
  engine.frame(1 / 60.0f);
}

// Draws the scene as fast as it goes, swap included: draw calls, instances, frames a second.
void drawFrames(benchmark::State& state, Display& d, const Scene& scene) {
  Renderer renderer;
  RenderStats stats;
  float clock = 0;
  for (auto _ : state) {
    stats = renderer.render(scene, kWidth, kHeight, clock += 1 / 60.0f);
    SDL_GL_SwapWindow(d.window);
    SDL_PumpEvents();
  }
  glFinish();
  state.counters["draw_calls"] = stats.drawCalls;
  state.counters["instances"] = double(stats.instances);
  state.counters["triangles"] = double(stats.triangles);
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_DrawCrowd(benchmark::State& state) {
  Display& d = display();
  if (!d.problem.empty()) {
    // SkipWithError only marks the run, so the function has to return by itself before it touches
    // GL.
    state.SkipWithError(d.problem.c_str());
    return;
  }
  Engine engine(1);
  CodeSceneSource source;
  loadCrowd(engine, source);
  drawFrames(state, d, *engine.scene());
}
BENCHMARK(BM_DrawCrowd)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

// The generated level as the player first sees it: every tile, grove, building,
// cloud and the decoration, through the player's camera, a second into the level.
void BM_DrawGeneratedLevel(benchmark::State& state) {
  Display& d = display();
  if (!d.problem.empty()) {
    state.SkipWithError(d.problem.c_str());
    return;
  }
  ContentGame game(1, NIGHTWAVE_CONTENT_DIR, std::filesystem::temp_directory_path() / "nw-render-bench-unsaved");
  Engine& engine = game.engine;
  engine.loadSceneNow("Level1");
  for (int i = 0; i < 60; ++i) engine.frame(1 / 60.0f);
  drawFrames(state, d, *engine.scene());
  state.counters["objects"] = double(engine.scene()->objects().size());
}
BENCHMARK(BM_DrawGeneratedLevel)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

double now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

// One frame as the window client makes it: the game's step, the scene at the render
// scale, the stretch to the window, the swap.
double wholeFrame(Display& d, bench::Crowd& crowd, Renderer& renderer, SceneFramebuffer& target, RenderScale& scale) {
  const double start = now();
  crowd.frame();
  int sw = kWidth, sh = kHeight;
  target.begin(kWidth, kHeight, scale.value(), sw, sh);
  renderer.render(*crowd.engine.scene(), sw, sh, float(crowd.engine.time().gameTime));
  target.present();
  SDL_GL_SwapWindow(d.window);
  SDL_PumpEvents();
  const double took = now() - start;
  scale.frameTook(took, 1 / 60.0);
  return took;
}

// Args: night enemies, render scale in percent (0 adapts).
void BM_NightFrameWithCrowd(benchmark::State& state) {
  Display& d = display();
  if (!d.problem.empty()) {
    state.SkipWithError(d.problem.c_str());
    return;
  }
  bench::Crowd crowd(int(state.range(0)), 0.9f);
  Renderer renderer;
  SceneFramebuffer target;
  RenderScale scale = RenderScale::fromPercent(int(state.range(1)));
  for (int i = 0; i < 240; ++i) wholeFrame(d, crowd, renderer, target, scale);  // an adapting scale settles
  double seconds = 0;
  for (auto _ : state) seconds += wholeFrame(d, crowd, renderer, target, scale);
  glFinish();
  state.counters["fps"] = double(state.iterations()) / seconds;
  state.counters["scale"] = scale.value();
  state.counters["draw_calls"] = renderer.stats().drawCalls;
  state.counters["instances"] = double(renderer.stats().instances);
  state.counters["triangles"] = double(renderer.stats().triangles);
}
BENCHMARK(BM_NightFrameWithCrowd)
    ->Args({100, 100})
    ->Args({100, 0})
    ->Args({1000, 100})
    ->Args({1000, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(300);

// Times only the building of the draw list from the scene. It never calls display(), so it also
// runs where the drawing benchmarks skip.
void BM_GatherCrowd(benchmark::State& state) {
  Engine engine(1);
  CodeSceneSource source;
  loadCrowd(engine, source);
  DrawList list;
  for (auto _ : state) {
    list.build(*engine.scene(), 0);
    benchmark::DoNotOptimize(list.instanceCount());
  }
  state.counters["batches"] = double(list.nonEmptyBatches());
}
BENCHMARK(BM_GatherCrowd)->Unit(benchmark::kMicrosecond);

}  // namespace
