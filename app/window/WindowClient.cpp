#include "WindowClient.h"

#include <algorithm>
#include <cfloat>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <vector>

#include <SDL.h>
#include <epoxy/gl.h>
#include <imgui.h>
#include <imgui_impl_sdl.h>

#include "AppLifecycle.h"
#include "Banner.h"
#include "ControlsOverlay.h"
#include "DeviceInput.h"
#include "HudOverlay.h"
#include "InputEventQueue.h"
#include "LeakCheck.h"
#include "MasterVolume.h"
#include "PauseMenuView.h"
#include "PlayerSettings.h"
#include "SceneUi.h"
#include "UiGlRenderer.h"
#include "bot/AttractMode.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/OpenALAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/input/Keyboard.h"
#include "engine/input/TouchControls.h"
#include "engine/input/UiInput.h"
#include "engine/render/RenderScale.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneFramebuffer.h"
#include "engine/render/ScreenCapture.h"
#include "engine/settings/SettingsStore.h"
#include "engine/ui/HudFeed.h"
#include "engine/ui/PauseMenu.h"

namespace nw {

namespace {

constexpr float kLongestFrame = 0.1f;  // a stall (a drag of the window, a breakpoint) is not game time
constexpr double kSaveProblemSeconds = 8;  // how long the window shows that saving failed
constexpr Uint32 kHiddenFrameMs = 100;     // a frame's wait while the game is in the background

const char* const kFontDirs[] = {"/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/TTF/",
                                 "/usr/share/fonts/dejavu/"};

std::string findFont(const char* file) {
  for (const char* dir : kFontDirs)
    if (std::filesystem::exists(std::string(dir) + file)) return std::string(dir) + file;
  return "";
}

// Latin with its extensions, Greek, Cyrillic and common punctuation: enough for
// player names typed on any keyboard the fonts cover.
const ImWchar kGlyphs[] = {0x0020, 0x024F, 0x0370, 0x03FF, 0x0400, 0x04FF, 0x2000, 0x206F, 0x20A0, 0x20CF, 0};

ImFont* loadFont(const char* file, float size) {
  ImGuiIO& io = ImGui::GetIO();
  std::string path = findFont(file);
  if (!path.empty())
    if (ImFont* f = io.Fonts->AddFontFromFileTTF(path.c_str(), size, nullptr, kGlyphs)) return f;
  ImFontConfig cfg;
  cfg.SizePixels = size;
  return io.Fonts->AddFontDefault(&cfg);
}

struct Window {
  SDL_Window* window = nullptr;
  SDL_GLContext gl = nullptr;
  ~Window() {
    if (gl) SDL_GL_DeleteContext(gl);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
  }
};

// SDL falls back to drawing off screen when it finds no display; a player would
// see nothing, so that counts as no display unless it was asked for by name.
bool onARealDisplay() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver) return false;
  const std::string d = driver;
  if (d != "offscreen" && d != "dummy") return true;
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  return asked && d == asked;
}

void askForContext(bool es) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
}

// The context asked for, or with Any, desktop 3.3 and then ES 3.0: a phone has only ES.
bool makeContext(Window& w, WindowSetup::Gl gl, std::string& error) {
  const bool es = gl == WindowSetup::Gl::Es;
  askForContext(es);
  w.gl = SDL_GL_CreateContext(w.window);
  if (!w.gl && gl == WindowSetup::Gl::Any) {
    askForContext(true);
    w.gl = SDL_GL_CreateContext(w.window);
  }
  if (!w.gl) {
    error = std::string("cannot create an OpenGL ") + (es ? "ES 3.0" : gl == WindowSetup::Gl::Any ? "3.3 core or ES 3.0" : "3.3 core") +
            " context: " + SDL_GetError();
    return false;
  }
  return true;
}

bool openWindow(Window& w, bool fullscreen, WindowSetup::Gl gl, std::string& error) {
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");  // the UI takes taps as clicks
  // On a phone SDL would stop the loop inside its event pump on going to the background,
  // before the game has read that it is going: it must stay awake to pause and save.
  SDL_SetHint(SDL_HINT_ANDROID_BLOCK_ON_PAUSE, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0 || SDL_GetNumVideoDisplays() < 1 ||
      !onARealDisplay()) {
    error = "no display available (set DISPLAY or use --headless)";
    return false;
  }
  askForContext(gl == WindowSetup::Gl::Es);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  w.window = SDL_CreateWindow("Nightwave", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720, flags);
  if (!w.window) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  if (!makeContext(w, gl, error)) return false;
  SDL_GL_MakeCurrent(w.window, w.gl);
  // Adaptive vsync where the driver has it, plain vsync otherwise.
  if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  error = Renderer::contextProblem();
  return error.empty();
}

double seconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

struct WindowClient::Impl {
  Engine& engine;
  Window win;
  WindowSetup setup;
  ScreenMetrics screen;  // as of the last frame
  std::unique_ptr<Renderer> renderer;
  SceneFramebuffer sceneTarget;
  RenderScale renderScale;
  int renderScaleSetting = -1;  // the setting renderScale was last made from
  std::unique_ptr<UiGlRenderer> uiGl;
  std::unique_ptr<DeviceInput> devices;
  std::unique_ptr<SceneUi> ui;
  UiFonts fonts;
  InputEventQueue events;
  PauseMenu* menu = nullptr;
  PauseMenuView menuView;
  bool menuShown = false;  // the menu's state the devices were last set up for
  PlayerSettings settings;
  SettingsStore* store = nullptr;
  MasterVolume* volume = nullptr;
  std::vector<std::filesystem::path> captures;
  bool imgui = false;
  bool mouseCapturedBeforePause = false;
  bool closed = false;
  bool hidden = false;  // in the background: nothing to draw on
  float fps = 0;
  double refreshPeriod = 1.0 / 60;
  std::string saveProblem;  // the failure shown, as the store last said it
  double saveProblemSince = 0;

  explicit Impl(Engine& e) : engine(e) {}
  ~Impl();

  bool open(std::string& error);
  void installServices();
  void initImGui();
  void loop(const WindowRunLimits& limits);
  bool limitReached(const WindowRunLimits& limits) const;
  DeviceInput::Context inputContext() const;
  void pollEvents();
  void noteAttractActivity(const SDL_Event& e);
  void followLifecycle(const SDL_Event& e);
  void dropCaches();
  void setPaused(bool paused);
  void followMenu();
  void applySettings(bool save);
  void drawOverlay(Vec2 screen);
  void drawSaveProblem(Vec2 screen);
  void drawFrame();
  Vec2 windowPoints() const;
  ScreenMetrics measureScreen() const;
  void followScreen();
  void writeCaptures(int width, int height);
  void pace(double frameStart);
};

WindowClient::Impl::~Impl() {
  engine.captureScreen = nullptr;
  if (win.window) SDL_SetRelativeMouseMode(SDL_FALSE);
  devices.reset();
  renderer.reset();
  uiGl.reset();
  if (imgui) {
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
  }
}

void WindowClient::Impl::installServices() {
  if (!engine.service<TouchControls>()) engine.addService(std::make_shared<TouchControls>(engine));
  if (!engine.service<Keyboard>()) engine.addService(std::make_shared<Keyboard>(engine));
  if (!(menu = engine.service<PauseMenu>())) menu = &engine.addService(std::make_shared<PauseMenu>(engine));
  // The game's setup gives every run a silent audio service; a window gets the
  // device, under the player's volume. This happens before the first scene loads,
  // so every audio source joins the new service.
  AudioSystem* audio = engine.service<AudioSystem>();
  if (audio && (volume = dynamic_cast<MasterVolume*>(&audio->backend()))) return;
  auto out = std::make_unique<MasterVolume>(openAudioOutput(engine.log()));
  if (std::string(out->name()) == "silent") std::cerr << "nightwave: no sound device: running silent\n";
  volume = out.get();
  engine.replaceService(std::make_shared<AudioSystem>(std::move(out)));
}

void WindowClient::Impl::initImGui() {
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  imgui = true;
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // the game's layout is fixed; nothing to remember
  ImGui::StyleColorsDark();
  ImGuiStyle& style = ImGui::GetStyle();
  style.FrameRounding = 8;
  style.WindowRounding = 10;
  style.GrabRounding = 6;
  style.Colors[ImGuiCol_Button] = ImVec4(0.12f, 0.16f, 0.28f, 0.85f);
  style.Colors[ImGuiCol_ButtonHovered] = ImVec4(0.22f, 0.32f, 0.55f, 0.95f);
  style.Colors[ImGuiCol_ButtonActive] = ImVec4(0.35f, 0.48f, 0.80f, 1.0f);
  fonts.regular = loadFont("DejaVuSans.ttf", 40);
  fonts.bold = loadFont("DejaVuSans-Bold.ttf", 40);
  io.FontDefault = fonts.regular;
  ImGui_ImplSDL2_InitForOpenGL(win.window, win.gl);
  uiGl = std::make_unique<UiGlRenderer>();
}

bool WindowClient::Impl::open(std::string& error) {
  try {
    store = &engine.settings();
  } catch (const std::exception&) {
    store = nullptr;
  }
  if (store) settings = PlayerSettings::load(*store);
  if (!openWindow(win, settings.fullscreen, setup.gl, error)) return false;
  engine.log().line(std::string("OpenGL: ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)));
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(SDL_GetWindowDisplayIndex(win.window), &mode) == 0 && mode.refresh_rate > 0)
    refreshPeriod = 1.0 / mode.refresh_rate;
  try {
    renderer = std::make_unique<Renderer>();
  } catch (const std::exception& e) {
    error = std::string("the renderer cannot start: ") + e.what();
    return false;
  }
  installServices();
  initImGui();
  ui = std::make_unique<SceneUi>(fonts);
  devices = std::make_unique<DeviceInput>(engine, win.window);
  applySettings(false);
  // The game asks during its frame; the picture exists once the frame is drawn.
  engine.captureScreen = [this](const std::filesystem::path& p) { captures.push_back(p); };
  return true;
}

bool WindowClient::Impl::limitReached(const WindowRunLimits& limits) const {
  if (limits.frames && engine.time().frame >= *limits.frames) return true;
  return limits.seconds && engine.time().sinceStart >= *limits.seconds - 1e-9;
}

DeviceInput::Context WindowClient::Impl::inputContext() const {
  DeviceInput::Context ctx;
  ctx.paused = menu->isOpen();
  ctx.typing = ImGui::GetIO().WantTextInput;
  // The open menu takes every pointer.
  ctx.overUi = [this](Vec2 p) { return menu->isOpen() || ui->covers(p); };
  return ctx;
}

void WindowClient::Impl::setPaused(bool paused) {
  if (paused != menu->isOpen()) UiInput::setMenuOpen(*menu, paused);
  followMenu();
}

// The menu opens and shuts from the keyboard, its own buttons, a script or a
// scene load; the devices follow whichever did it.
void WindowClient::Impl::followMenu() {
  if (menu->isOpen() == menuShown) return;
  menuShown = menu->isOpen();
  if (menuShown) {
    mouseCapturedBeforePause = devices->mouseCaptured();
    devices->setMouseCaptured(false);
  }
  devices->releaseAll();
  if (!menuShown && mouseCapturedBeforePause) devices->setMouseCaptured(true);
}

void WindowClient::Impl::applySettings(bool save) {
  devices->setSettings(settings);
  if (volume) volume->setVolume(settings.volumeScale());
  bool isFull = (SDL_GetWindowFlags(win.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  if (isFull != settings.fullscreen)
    SDL_SetWindowFullscreen(win.window, settings.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  // A failure is told by the store, once, on the terminal and in the window.
  if (settings.renderScale != renderScaleSetting) {
    renderScaleSetting = settings.renderScale;
    renderScale = RenderScale::fromPercent(settings.renderScale);
  }
  if (save && store) settings.save(*store);
}

// Any touch, key, click or pad button ends the attract mode's demo (and restarts its wait).
void WindowClient::Impl::noteAttractActivity(const SDL_Event& e) {
  AttractMode* attract = engine.service<AttractMode>();
  if (!attract) return;
  if (e.type == SDL_KEYDOWN || e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_FINGERDOWN ||
      e.type == SDL_CONTROLLERBUTTONDOWN)
    attract->noteActivity();
}

void WindowClient::Impl::followLifecycle(const SDL_Event& e) {
  const LifecycleResponse r = respondToLifecycle(e, SDL_GetWindowID(win.window));
  if (!r.why) return;
  engine.log().line(r.why);
  if (r.pause) setPaused(true);
  // A failure is told by the store, as for every other save.
  if (r.save && store) store->save();
  if (r.dropCaches) dropCaches();
  if (r.hidden) hidden = *r.hidden;
}

// The font atlas's pixels live on the GPU once drawn; the copy in memory is only
// needed to build it again, which the game never does.
void WindowClient::Impl::dropCaches() {
  ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
  if (atlas.TexID) atlas.ClearTexData();
}

void WindowClient::Impl::pollEvents() {
  const DeviceInput::Context ctx = inputContext();
  SDL_Event incoming;
  while (SDL_PollEvent(&incoming)) events.push(incoming);
  for (const SDL_Event& e : events.takeFrame()) {
    ImGui_ImplSDL2_ProcessEvent(&e);
    if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) {
      // The backend reads the modifiers as they are now; a queued key needs them
      // as they were when it was pressed (Ctrl+A must not arrive as a lone A).
      ImGuiIO& io = ImGui::GetIO();
      io.KeyShift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
      io.KeyCtrl = (e.key.keysym.mod & KMOD_CTRL) != 0;
      io.KeyAlt = (e.key.keysym.mod & KMOD_ALT) != 0;
      io.KeySuper = (e.key.keysym.mod & KMOD_GUI) != 0;
    }
    if (e.type == SDL_QUIT ||
        (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE &&
         e.window.windowID == SDL_GetWindowID(win.window)))
      closed = true;
    devices->handle(e, ctx);
    noteAttractActivity(e);
    followLifecycle(e);
  }
  if (devices->takePauseRequest()) setPaused(!menu->isOpen());
  if (devices->takeFullscreenRequest()) {
    settings.fullscreen = !settings.fullscreen;
    applySettings(true);
  }
}

void WindowClient::Impl::drawOverlay(Vec2 screen) {
  Scene* scene = engine.scene();
  const bool level = scene && scene->findWithTag("Player");
  const HudLayout& hud = devices->controls().layout();
  const HudFeed* feed = engine.service<HudFeed>();
  if (level && feed && !menu->isOpen()) drawHudMarks(*scene, *feed, hud, screen, {fonts.regular, fonts.bold});
  // A scene loaded at the end of the last frame is set up in the next one; until
  // then its buttons would reach components that are not ready.
  if (scene)
    ui->draw(*scene, screen, !menu->isOpen() && engine.sceneIsReady(), &hud,
             SceneUi::Rect{this->screen.usable.min, this->screen.usable.max});
  if (level && !menu->isOpen())
    drawControlsOverlay(devices->controls(), devices->mouseCaptured() ? 0.35f : 1.0f);
  if (level && feed) drawHudNotices(*feed, hud, screen, {fonts.regular, fonts.bold});
  bool save = false;
  menuView.draw(*menu, settings, save, screen, fonts.bold);
  followMenu();
  if (save) applySettings(true);
  drawSaveProblem(screen);
  if (AttractMode* attract = engine.service<AttractMode>(); attract && attract->demoRunning())
    drawBanner(fonts.bold, screen, AttractMode::kBanner, IM_COL32(20, 60, 150, 220), BannerEdge::Bottom);
  if (settings.showFps) {
    char line[96];
    std::snprintf(line, sizeof line, "%.0f fps  %d draws  scene %.0f%%", double(fps), renderer->stats().drawCalls,
                  double(renderScale.value() * 100));
    // In its own corner of the HUD, clear of the counters.
    const HudLayout::Box& corner = hud.box(HudLayout::Slot::Fps);
    const float size = 20 * hud.scale();
    const float wide = fonts.regular->CalcTextSizeA(size, FLT_MAX, 0, line).x;
    ImDrawList* dl = ImGui::GetForegroundDrawList();
    const ImVec2 at(std::max(corner.min.x, corner.max.x - wide), corner.min.y);
    dl->AddText(fonts.regular, size, ImVec2(at.x + 1, at.y + 1), IM_COL32(0, 0, 0, 200), line);
    dl->AddText(fonts.regular, size, at, IM_COL32(255, 255, 255, 230), line);
  }
}

// Saving that starts to fail is shown for a while at the top of the window; the
// game plays on with what it holds in memory.
void WindowClient::Impl::drawSaveProblem(Vec2 screen) {
  const std::string now = store ? store->saveError() : std::string();
  if (now != saveProblem) {
    if (saveProblem.empty()) saveProblemSince = seconds();
    saveProblem = now;
  }
  if (saveProblem.empty() || seconds() - saveProblemSince > kSaveProblemSeconds) return;
  drawBanner(fonts.bold, screen, "Progress could not be saved: " + saveProblem, IM_COL32(150, 20, 30, 230),
             BannerEdge::Top);
}

void WindowClient::Impl::writeCaptures(int width, int height) {
  if (captures.empty()) return;
  Image img = readFramebuffer(width, height);
  // A capture that cannot be written is not reported; the game goes on.
  for (const auto& p : captures) writePng(p, img);
  captures.clear();
}

ScreenMetrics WindowClient::Impl::measureScreen() const {
  int dw = 1, dh = 1;
  SDL_GL_GetDrawableSize(win.window, &dw, &dh);
  float dpi = 0;
  if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(win.window), nullptr, &dpi, nullptr) != 0) dpi = 0;
  return ScreenMetrics::measure(windowPoints(), {float(dw), float(dh)}, dpi, setup.safeArea);
}

// The touch controls go where the thumbs reach inside the safe area.
void WindowClient::Impl::followScreen() {
  screen = measureScreen();
  devices->setScreen(screen.window, screen.usable.min, screen.usable.max, screen.leastScale);
}

Vec2 WindowClient::Impl::windowPoints() const {
  int w = 1, h = 1;
  SDL_GetWindowSize(win.window, &w, &h);
  return {float(w), float(h)};
}

void WindowClient::Impl::drawFrame() {
  int dw = 1, dh = 1;
  SDL_GL_GetDrawableSize(win.window, &dw, &dh);
  followScreen();
  const Vec2 screen = this->screen.window;
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  drawOverlay(screen);
  ImGui::Render();
  int sw = dw, sh = dh;
  sceneTarget.begin(dw, dh, renderScale.value(), sw, sh);
  if (Scene* scene = engine.scene()) renderer->render(*scene, sw, sh, float(engine.time().gameTime));
  sceneTarget.present();
  uiGl->render(ImGui::GetDrawData());
  writeCaptures(dw, dh);
  SDL_GL_SwapWindow(win.window);
}

void WindowClient::Impl::pace(double frameStart) {
  // Where vsync does not hold the swap (no compositor, a virtual display), keep to
  // the display's rate rather than spinning.
  double left = refreshPeriod * 0.97 - (seconds() - frameStart);
  if (left > 0.001) SDL_Delay(Uint32(left * 1000));
}

void WindowClient::Impl::loop(const WindowRunLimits& limits) {
  double last = seconds();
  while (!closed && !engine.quitRequested() && !limitReached(limits)) {
    const double start = seconds();
    const float dt = std::clamp(float(start - last), 1e-4f, kLongestFrame);
    last = start;
    fps = fps == 0 ? 1 / dt : fps * 0.95f + 0.05f / dt;
    pollEvents();
    if (closed) break;
    followScreen();
    devices->feed(dt, inputContext());
    // The engine runs while paused too: only its input moves then (a script may
    // be driving the menu).
    engine.frame(dt);
    followMenu();
    if (AudioSystem* audio = engine.service<AudioSystem>(); audio && menu->isOpen())
      audio->backend().endFrame(engine.time().gameTime, 0);  // paused: so is the sound
    if (hidden) {
      // Paused, with no surface to draw on: the loop only waits for the way back.
      SDL_Delay(kHiddenFrameMs);
      continue;
    }
    drawFrame();  // even the last frame: a capture it asked for is still written
    renderScale.frameTook(seconds() - start, refreshPeriod);
    pace(start);
  }
}

WindowClient::WindowClient(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
WindowClient::~WindowClient() = default;

std::unique_ptr<WindowClient> WindowClient::open(Engine& engine, const WindowSetup& setup, std::string& error) {
  auto impl = std::make_unique<Impl>(engine);
  impl->setup = setup;
  if (!impl->open(error)) return nullptr;
  return std::unique_ptr<WindowClient>(new WindowClient(std::move(impl)));
}

void WindowClient::run(const WindowRunLimits& limits) {
  impl_->loop(limits);
  checkLeaksWhileLibrariesAreLoaded();
}

}  // namespace nw
