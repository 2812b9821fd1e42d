// The OpenAL output: without a device the game runs silent and says so once; with
// whatever this machine has, sources still play by game time.
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/audio/AudioClipLoader.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/OpenALAudioBackend.h"
#include "engine/core/CodeSceneSource.h"

namespace {

const std::string kSilentLine = "no sound device: running silent";

TEST(OpenALOutput, ADeviceThatCannotBeOpenedFallsBackToSilence) {
  nw::Log log;
  std::string why;
  EXPECT_EQ(nw::OpenALAudioBackend::open("Nightwave test: no such device", log, why), nullptr);
  EXPECT_NE(why.find("no such device"), std::string::npos) << why;

  auto backend = nw::openAudioOutput(log, "Nightwave test: no such device");
  ASSERT_TRUE(backend);
  EXPECT_STREQ(backend->name(), "silent");
  EXPECT_EQ(log.count(kSilentLine), 1u);
}

// Plays a clip through the engine on the default device, if this machine has one.
TEST(OpenALOutput, TheDefaultDeviceOrSilencePlaysByGameTime) {
  nw::Engine engine;
  auto backend = nw::openAudioOutput(engine.log());
  const bool silent = std::string(backend->name()) == "silent";
  RecordProperty("backend", backend->name());
  std::printf("audio backend: %s\n", backend->name());
  EXPECT_EQ(engine.log().count(kSilentLine), silent ? 1u : 0u);
  auto* device = dynamic_cast<nw::OpenALAudioBackend*>(backend.get());
  EXPECT_EQ(device != nullptr, !silent);
  auto deviceVoices = [&](size_t n) {
    if (device) {
      EXPECT_EQ(device->deviceVoices(), n);
    }
  };
  engine.addService(std::make_shared<nw::AudioSystem>(std::move(backend)));

  auto clip = std::dynamic_pointer_cast<nw::AudioClip>(nw::loadAudioClip(
      "zap", {{"synth", "sweep"}, {"frequency", 1500}, {"endFrequency", 300}, {"duration", 0.2}, {"volume", 0.05}}, "",
      nw::JsonAt{"clips/test.json", "/zap"}));
  ASSERT_TRUE(clip);

  nw::CodeSceneSource source;
  nw::AudioSource* near = nullptr;
  nw::AudioSource* flat = nullptr;
  source.add("Test", [&](nw::Scene& s) {
    nw::Object* cam = s.createObject("Camera");
    cam->setTag("MainCamera");
    nw::Object* a = s.createObject("Near");
    a->transform().setPosition({2, 0, 1});
    near = &a->add<nw::AudioSource>();
    flat = &s.createObject("Music")->add<nw::AudioSource>();
    flat->spatial = false;
    flat->loop = true;
  });
  engine.setSceneSource(&source);
  engine.loadSceneNow("Test");
  engine.frame(1 / 60.f);
  near->setClip(clip);
  near->play();
  flat->setClip(clip);
  flat->play();
  deviceVoices(2);
  engine.setTimeScale(0.5f);  // slowed: the pitch follows
  int frames = 0;
  while (near->isPlaying() && frames < 1000) {
    near->object().transform().translate({0.1f, 0, 0});
    engine.frame(1 / 60.f);
    ++frames;
  }
  EXPECT_NEAR(frames, 24, 1);  // 0.2 s of game time at half speed
  EXPECT_TRUE(flat->isPlaying());
  deviceVoices(1);  // the device lets go of a voice when game time says it is over
  engine.setTimeScale(0);  // paused
  engine.frame(1 / 60.f);
  engine.setTimeScale(1);
  engine.frame(1 / 60.f);
  EXPECT_TRUE(flat->isPlaying());
  flat->stop();
  engine.frame(1 / 60.f);
  EXPECT_EQ(engine.service<nw::AudioSystem>()->backend().voiceCount(), 0u);
  deviceVoices(0);
}

}  // namespace
