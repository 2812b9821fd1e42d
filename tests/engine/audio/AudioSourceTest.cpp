// Audio sources through the headless engine: how long a clip counts as playing (in
// game time), what stops it, and that voices and the listener follow their objects.
#include <gtest/gtest.h>

#include "engine/audio/AudioClipLoader.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Register.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/CodeSceneSource.h"
#include "engine/core/Registry.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

// Builds the clip through the JSON loader, as content would, so a bad definition throws here
// instead of giving a silent test.
std::shared_ptr<nw::AudioClip> generated(float seconds) {
  auto a = nw::loadAudioClip("punch", {{"synth", "noise"}, {"duration", seconds}, {"lowpass", 800}, {"decay", 0.05}}, "",
                             nw::JsonAt{"clips/test.json", "/punch"});
  return std::dynamic_pointer_cast<nw::AudioClip>(a);
}

// Silent, and remembers where the system last put the voices and the listener.
class RecordingBackend : public nw::SilentAudioBackend {
 public:
  // Entries stay after their voice has ended, so look up a voice that is still playing; an entry's
  // presence does not show that the voice is alive.
  std::map<nw::VoiceId, nw::VoiceSettings> placed;
  // Starts at a position that no test expects, so a listener that was never placed cannot pass for
  // a correct one.
  nw::Vec3 listener{-1};
  void update(nw::VoiceId v, const nw::VoiceSettings& s) override { placed[v] = s; }
  void setListener(nw::Vec3 p, nw::Quat) override { listener = p; }
};

struct Rig {
  nw::Engine engine;
  nw::CodeSceneSource source;
  // Both pointers are borrowed: the scene's object holds the source, and the audio system owns the
  // backend. `speaker` dangles once its object is destroyed.
  nw::AudioSource* speaker = nullptr;
  RecordingBackend* backend = nullptr;

  explicit Rig(std::function<void(nw::Scene&, nw::AudioSource&)> extra = nullptr) {
    auto b = std::make_unique<RecordingBackend>();
    // Taken before the move below, which leaves `b` empty.
    backend = b.get();
    engine.addService(std::make_shared<nw::AudioSystem>(std::move(b)));
    // The builder captures `this` and sets `speaker` whenever the scene is built, so a Rig has to
    // stay where it was constructed. `extra` runs after the source has been added, and within the
    // constructor, since the scene is loaded there.
    source.add("Test", [this, extra](nw::Scene& s) {
      nw::Object* o = s.createObject("Speaker");
      o->transform().setPosition({1, 2, 3});
      speaker = &o->add<nw::AudioSource>();
      if (extra) extra(s, *speaker);
    });
    engine.setSceneSource(&source);
    engine.loadSceneNow("Test");
  }
  // Plays at the start of the next frame's per-frame step and returns the game
  // seconds and real seconds until isPlaying first reads false.
  std::pair<double, double> timePlaying(const std::shared_ptr<nw::AudioClip>& clip) {
    engine.frame(kDt);
    speaker->setClip(clip);
    speaker->play();
    double game0 = engine.time().gameTime, real0 = engine.time().sinceStart;
    // The frame limit turns a sound that never ends into a failed expectation instead of a hung
    // test.
    for (int i = 0; i < 10000 && speaker->isPlaying(); ++i) engine.frame(kDt);
    return {engine.time().gameTime - game0, engine.time().sinceStart - real0};
  }
};

TEST(AudioSource, PlaysForTheClipsLengthInGameTime) {
  struct Case {
    float seconds, timeScale;
  } cases[] = {{0.5f, 1}, {0.5f, 0.5f}, {0.25f, 2}, {1.0f, 0.5f}};
  for (const Case& c : cases) {
    Rig rig;
    rig.engine.setTimeScale(c.timeScale);
    auto clip = generated(c.seconds);
    ASSERT_NEAR(clip->length(), c.seconds, 1e-4);
    auto [game, real] = rig.timePlaying(clip);
    // A sound can only be found finished on a frame, so it may overrun by less than one frame of
    // game time. For 0.25 s at time scale 2 a frame is 1/30 s, and the measured time has to fall
    // between 0.25 and about 0.283 s.
    double frameGame = kDt * c.timeScale;
    EXPECT_GE(game, c.seconds - 1e-6) << c.seconds << " s at time scale " << c.timeScale;
    EXPECT_LT(game, c.seconds + frameGame + 1e-6) << c.seconds << " s at time scale " << c.timeScale;
    EXPECT_NEAR(real, game / c.timeScale, 1e-6);  // half speed: twice the real time
    EXPECT_EQ(rig.backend->voiceCount(), 0u);      // the finished voice was retired
  }
}

TEST(AudioSource, WhatStopsASound) {
  auto clip = generated(0.5f);
  using Act = std::function<void(nw::AudioSource&)>;
  struct Case {
    const char* name;
    Act act, after;  // `after` runs a frame later (switching back on must not bring the sound back)
    bool playing;
  } cases[] = {
      {"nothing", [](nw::AudioSource&) {}, nullptr, true},
      {"stop", [](nw::AudioSource& s) { s.stop(); }, nullptr, false},
      {"another clip", [](nw::AudioSource& s) { s.setClip(generated(0.5f)); }, nullptr, false},
      {"the same clip again", [&](nw::AudioSource& s) { s.setClip(clip); }, nullptr, true},
      {"switching the source off", [](nw::AudioSource& s) { s.setEnabled(false); },
       [](nw::AudioSource& s) { s.setEnabled(true); }, false},
      {"switching its object off", [](nw::AudioSource& s) { s.object().setActive(false); },
       [](nw::AudioSource& s) { s.object().setActive(true); }, false},
      {"destroying its object", [](nw::AudioSource& s) { s.destroy(&s.object()); }, nullptr, false},
  };
  for (const Case& c : cases) {
    Rig rig;
    rig.engine.frame(kDt);
    rig.speaker->setClip(clip);
    rig.speaker->play();
    rig.engine.frame(kDt);
    // A checked reference, because the last case destroys the object and rig.speaker would then
    // dangle. That case has no `after`, so the raw pointer is not used again once the object is
    // gone.
    nw::Ref<nw::AudioSource> speaker(rig.speaker);
    c.act(*rig.speaker);
    // Gives the action a frame to take effect, including the destruction and the retiring of the
    // voice, before the results are read.
    rig.engine.frame(kDt);
    if (c.after) c.after(*rig.speaker);
    EXPECT_EQ(speaker && speaker->isPlaying(), c.playing) << c.name;
    EXPECT_EQ(rig.backend->voiceCount(), c.playing ? 1u : 0u) << c.name;
  }
}

TEST(AudioSource, PlayRestartsLoopsKeepGoingAndASwitchedOffSourceStaysQuiet) {
  Rig rig;
  rig.engine.frame(kDt);
  rig.speaker->setClip(generated(0.2f));
  rig.speaker->play();
  // The clip lasts 0.2 s. Without the restart at 0.15 s it would be over by 0.3 s; with it, only
  // 0.15 s of the second run has passed.
  for (int i = 0; i < 9; ++i) rig.engine.frame(kDt);  // 0.15 s in
  rig.speaker->play();                                // from the top again
  for (int i = 0; i < 9; ++i) rig.engine.frame(kDt);  // 0.3 s since the first start
  EXPECT_TRUE(rig.speaker->isPlaying());

  rig.speaker->loop = true;
  rig.speaker->play();
  // 600 frames are 10 s, fifty times the clip's length.
  for (int i = 0; i < 600; ++i) rig.engine.frame(kDt);
  EXPECT_TRUE(rig.speaker->isPlaying());

  rig.speaker->setEnabled(false);
  // Playing a switched-off source does nothing and is not a mistake in the content, so the error
  // list checked below has to stay empty.
  rig.speaker->play();
  EXPECT_FALSE(rig.speaker->isPlaying());
  EXPECT_TRUE(rig.engine.contentErrors().empty());
}

TEST(AudioSource, PlayOnAwakeStartsAtSetUpAndOnEveryReturn) {
  auto clip = generated(0.3f);
  Rig rig([&](nw::Scene&, nw::AudioSource& s) {
    s.clip = clip;  // set after the source went live, as content may do it
    s.playOnAwake = true;
  });
  // Nothing plays until the first frame sets the source up. That is why a clip assigned after the
  // component was added still counts.
  EXPECT_FALSE(rig.speaker->isPlaying());
  rig.engine.frame(kDt);
  EXPECT_TRUE(rig.speaker->isPlaying());
  // 30 frames are 0.5 s, enough for the 0.3 s clip to run out.
  for (int i = 0; i < 30; ++i) rig.engine.frame(kDt);
  EXPECT_FALSE(rig.speaker->isPlaying());
  rig.speaker->object().setActive(false);
  // Switching the object back on starts the clip at once, with no frame in between.
  // WhatStopsASound expects silence at the same step because its source does not have playOnAwake
  // set.
  rig.speaker->object().setActive(true);
  EXPECT_TRUE(rig.speaker->isPlaying());
}

TEST(AudioSource, PlayingWithoutAClipIsAContentError) {
  Rig rig;
  rig.engine.frame(kDt);
  rig.speaker->play();
  EXPECT_FALSE(rig.speaker->isPlaying());
  // play() without a clip does not throw: it records an error starting with the object's name and
  // carries on. The ASSERT guards the [0] below.
  ASSERT_EQ(rig.engine.contentErrors().size(), 1u);
  EXPECT_EQ(rig.engine.contentErrors()[0], "Speaker: AudioSource: play() with no clip set");
}

TEST(AudioSource, VoicesAndTheListenerFollowTheirObjects) {
  nw::Object* camera = nullptr;
  nw::Object* other = nullptr;
  Rig rig([&](nw::Scene& s, nw::AudioSource&) {
    // This tag only begins with "MainCamera", and its object is created first, so a lookup by
    // prefix would choose it.
    s.createObject("Decoy")->setTag("MainCameraX");
    camera = s.createObject("Camera");
    camera->setTag("MainCamera");
    camera->transform().setPosition({0, 5, 0});
    other = s.createObject("Other");
    other->transform().setPosition({9, 9, 9});
  });
  rig.engine.frame(kDt);
  rig.speaker->setClip(generated(1));
  rig.speaker->volume = 0.25f;
  rig.speaker->play();
  rig.engine.frame(kDt);
  EXPECT_EQ(rig.backend->listener, nw::Vec3(0, 5, 0));
  // Has to come before the [] lookups, which would insert a default entry for an unknown voice and
  // hide that it was not placed.
  ASSERT_EQ(rig.backend->placed.count(rig.speaker->voice()), 1u);
  EXPECT_EQ(rig.backend->placed[rig.speaker->voice()].position, nw::Vec3(1, 2, 3));
  EXPECT_FLOAT_EQ(rig.backend->placed[rig.speaker->voice()].volume, 0.25f);

  rig.speaker->object().transform().setPosition({-4, 0, 2});
  camera->transform().setPosition({1, 1, 1});
  rig.engine.frame(kDt);
  EXPECT_EQ(rig.speaker->position(), nw::Vec3(-4, 0, 2));
  EXPECT_EQ(rig.backend->placed[rig.speaker->voice()].position, nw::Vec3(-4, 0, 2));
  EXPECT_EQ(rig.backend->listener, nw::Vec3(1, 1, 1));

  // An explicitly chosen listener takes over from the tagged camera, which is still in the scene.
  rig.engine.service<nw::AudioSystem>()->setListener(other);
  rig.engine.frame(kDt);
  EXPECT_EQ(rig.backend->listener, nw::Vec3(9, 9, 9));
}

TEST(AudioSource, CopiesCarryTheAuthoredFieldsButNotTheSound) {
  Rig rig;
  rig.engine.frame(kDt);
  rig.speaker->setClip(generated(1));
  rig.speaker->volume = 0.5f;
  rig.speaker->spatial = false;
  rig.speaker->play();
  // Copied while the original is playing, so the checks below separate authored fields, which
  // carry over, from playback, which does not. The clip itself is shared: both sources point to
  // the same one.
  nw::Object* copy = rig.engine.scene()->instantiate(rig.speaker->object(), nw::Vec3(0), nw::Quat(1, 0, 0, 0));
  auto* s = copy->get<nw::AudioSource>();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->clip, rig.speaker->clip);
  EXPECT_FLOAT_EQ(s->volume, 0.5f);
  EXPECT_FALSE(s->spatial);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(rig.speaker->isPlaying());
}

TEST(AudioSource, RegisteredForContentByName) {
  nw::registerAudioComponents();
  auto c = nw::ComponentRegistry::instance().create("AudioSource");
  ASSERT_TRUE(c);
  EXPECT_STREQ(c->typeName(), "AudioSource");
}

}  // namespace
