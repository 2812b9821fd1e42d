#include "engine/audio/OpenALAudioBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <unordered_map>
#include <vector>

namespace nw {

namespace {

// The game's axes are right +x, up +y, forward +z; OpenAL's listener looks down -z
// with +x to its right. Mirroring z keeps left and right where the player sees them.
Vec3 toAL(Vec3 v) { return {v.x, v.y, -v.z}; }

// OpenAL wants a positive pitch; far outside this range a sound is no longer useful.
float pitchFor(float timeScale) { return std::clamp(timeScale, 0.01f, 10.0f); }

std::vector<int16_t> pcm16(const AudioClip& clip) {
  std::vector<int16_t> out(clip.samples.size());
  std::transform(clip.samples.begin(), clip.samples.end(), out.begin(),
                 [](float s) { return int16_t(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f)); });
  return out;
}

void ignoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// Without a sound card, ALSA and OpenAL write a dozen lines of their own straight
// to the terminal before the game can say the one that matters ("running silent").
// Both are told to keep quiet before the device is opened. A player who sets
// ALSOFT_LOGLEVEL still gets OpenAL's log.
void quietSoundLibraries() {
  static bool done = false;
  if (std::exchange(done, true)) return;
  ::setenv("ALSOFT_LOGLEVEL", "0", 0);
  // The same copy of ALSA that OpenAL loads for its output; it stays loaded so the
  // handler outlives every use of it.
  if (void* alsa = ::dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL)) {
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(::dlsym(alsa, "snd_lib_error_set_handler"))) set(&ignoreAlsaMessage);
  }
}

}  // namespace

struct OpenALAudioBackend::Device {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  bool canDetectLoss = false;
  bool lost = false;
  bool paused = false;
  float pitch = 1;

  struct Source {
    ALuint id = 0;
    ALuint buffer = 0;
  };
  std::unordered_map<VoiceId, Source> sources;
  struct Buffer {
    std::weak_ptr<const AudioClip> clip;
    ALuint id = 0;
  };
  std::unordered_map<const AudioClip*, Buffer> buffers;
  std::vector<ALuint> retired;  // buffers of clips that are gone, deleted once nothing plays them

  ~Device() { release(); }

  bool live() const { return context != nullptr; }

  void release() {
    if (!context) return;
    for (auto& [v, s] : sources) {
      alSourceStop(s.id);
      alDeleteSources(1, &s.id);
    }
    sources.clear();
    for (auto& [c, b] : buffers) alDeleteBuffers(1, &b.id);
    buffers.clear();
    for (ALuint b : retired) alDeleteBuffers(1, &b);
    retired.clear();
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
    context = nullptr;
    device = nullptr;
  }

  ALuint bufferFor(const std::shared_ptr<const AudioClip>& clip) {
    auto it = buffers.find(clip.get());
    if (it != buffers.end()) {
      if (it->second.clip.lock() == clip) return it->second.id;
      retired.push_back(it->second.id);  // a new clip where a freed one lived
      buffers.erase(it);
    }
    std::vector<int16_t> data = pcm16(*clip);
    ALuint b = 0;
    alGetError();
    alGenBuffers(1, &b);
    if (alGetError() != AL_NO_ERROR) return 0;
    alBufferData(b, AL_FORMAT_MONO16, data.data(), ALsizei(data.size() * sizeof(int16_t)), ALsizei(clip->sampleRate));
    if (alGetError() != AL_NO_ERROR) {
      alDeleteBuffers(1, &b);
      return 0;
    }
    buffers[clip.get()] = Buffer{clip, b};
    return b;
  }

  void place(ALuint src, const VoiceSettings& s) {
    alSourcef(src, AL_GAIN, std::max(0.0f, s.volume));
    alSourcei(src, AL_LOOPING, s.loop ? AL_TRUE : AL_FALSE);
    alSourcei(src, AL_SOURCE_RELATIVE, s.spatial ? AL_FALSE : AL_TRUE);
    Vec3 p = s.spatial ? toAL(s.position) : Vec3(0);
    alSource3f(src, AL_POSITION, p.x, p.y, p.z);
  }

  void drop(VoiceId v) {
    auto it = sources.find(v);
    if (it == sources.end()) return;
    alSourceStop(it->second.id);
    alDeleteSources(1, &it->second.id);
    sources.erase(it);
  }

  void followTimeScale(float timeScale) {
    if (timeScale <= 0) {
      if (!paused)
        for (auto& [v, s] : sources) alSourcePause(s.id);
      paused = true;
      return;
    }
    if (paused) {
      for (auto& [v, s] : sources) {
        ALint state = 0;
        alGetSourcei(s.id, AL_SOURCE_STATE, &state);
        if (state == AL_PAUSED) alSourcePlay(s.id);  // a stopped one must not start over
      }
      paused = false;
    }
    float p = pitchFor(timeScale);
    if (p == pitch) return;
    pitch = p;
    for (auto& [v, s] : sources) alSourcef(s.id, AL_PITCH, pitch);
  }

  void purgeBuffers() {
    for (auto it = buffers.begin(); it != buffers.end();) {
      if (it->second.clip.expired()) {
        retired.push_back(it->second.id);
        it = buffers.erase(it);
      } else {
        ++it;
      }
    }
    std::erase_if(retired, [&](ALuint b) {
      bool used = std::any_of(sources.begin(), sources.end(), [b](auto& s) { return s.second.buffer == b; });
      if (!used) alDeleteBuffers(1, &b);
      return !used;
    });
  }
};

std::unique_ptr<OpenALAudioBackend> OpenALAudioBackend::open(const char* deviceName, Log& log, std::string& why) {
  quietSoundLibraries();
  ALCdevice* device = alcOpenDevice(deviceName);
  if (!device) {
    why = deviceName ? std::string("cannot open sound device \"") + deviceName + "\"" : "cannot open the default sound device";
    return nullptr;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context || !alcMakeContextCurrent(context)) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    why = "cannot make an OpenAL context on the sound device";
    return nullptr;
  }
  auto d = std::make_unique<Device>();
  d->device = device;
  d->context = context;
  d->canDetectLoss = alcIsExtensionPresent(device, "ALC_EXT_disconnect") == ALC_TRUE;
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  return std::unique_ptr<OpenALAudioBackend>(new OpenALAudioBackend(std::move(d), log));
}

OpenALAudioBackend::OpenALAudioBackend(std::unique_ptr<Device> d, Log& log) : d_(std::move(d)), log_(log) {}

OpenALAudioBackend::~OpenALAudioBackend() = default;

bool OpenALAudioBackend::deviceLost() const { return d_->lost; }

size_t OpenALAudioBackend::deviceVoices() const { return d_->sources.size(); }

VoiceId OpenALAudioBackend::play(const std::shared_ptr<const AudioClip>& clip, const VoiceSettings& s, double now) {
  VoiceId id = SilentAudioBackend::play(clip, s, now);
  if (!d_->live() || !clip || clip->samples.empty()) return id;
  ALuint buffer = d_->bufferFor(clip);
  if (!buffer) return id;
  ALuint src = 0;
  alGetError();
  alGenSources(1, &src);
  if (alGetError() != AL_NO_ERROR) return id;  // out of device voices: this one is only counted
  alSourcei(src, AL_BUFFER, ALint(buffer));
  alSourcef(src, AL_REFERENCE_DISTANCE, 2.0f);
  alSourcef(src, AL_MAX_DISTANCE, 60.0f);
  alSourcef(src, AL_ROLLOFF_FACTOR, 1.0f);
  alSourcef(src, AL_PITCH, d_->pitch);
  d_->place(src, s);
  alSourcePlay(src);
  if (d_->paused) alSourcePause(src);
  d_->sources[id] = Device::Source{src, buffer};
  return id;
}

void OpenALAudioBackend::stop(VoiceId v) {
  SilentAudioBackend::stop(v);
  if (d_->live()) d_->drop(v);
}

void OpenALAudioBackend::update(VoiceId v, const VoiceSettings& s) {
  if (!d_->live()) return;
  auto it = d_->sources.find(v);
  if (it != d_->sources.end()) d_->place(it->second.id, s);
}

void OpenALAudioBackend::setListener(Vec3 position, Quat rotation) {
  if (!d_->live()) return;
  Vec3 p = toAL(position);
  Vec3 at = toAL(rotation * kForward);
  Vec3 up = toAL(rotation * kUp);
  alListener3f(AL_POSITION, p.x, p.y, p.z);
  const ALfloat orientation[6] = {at.x, at.y, at.z, up.x, up.y, up.z};
  alListenerfv(AL_ORIENTATION, orientation);
}

void OpenALAudioBackend::endFrame(double now, float timeScale) {
  SilentAudioBackend::endFrame(now, timeScale);
  if (!d_->live()) return;
  if (d_->canDetectLoss) {
    ALCint connected = 1;
    alcGetIntegerv(d_->device, ALC_CONNECTED, 1, &connected);
    if (!connected) {
      log_.line("sound device lost: running silent");
      d_->release();
      d_->lost = true;
      return;
    }
  }
  // Game time is the judge of when a voice is over, even if the device lags behind.
  std::vector<VoiceId> over;
  for (auto& [v, s] : d_->sources)
    if (!voiceExists(v)) over.push_back(v);
  for (VoiceId v : over) d_->drop(v);
  d_->followTimeScale(timeScale);
  d_->purgeBuffers();
}

std::unique_ptr<AudioBackend> openAudioOutput(Log& log, const char* deviceName) {
  std::string why;
  if (auto backend = OpenALAudioBackend::open(deviceName, log, why)) {
    log.line("sound device opened (OpenAL)");
    return backend;
  }
  log.line("no sound device: running silent");
  return std::make_unique<SilentAudioBackend>();
}

}  // namespace nw
