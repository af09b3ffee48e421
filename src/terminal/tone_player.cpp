#include "terminal/tone_player.h"

#include <dlfcn.h>
#include <pthread.h>

#include <bit>
#include <cmath>
#include <csignal>
#include <thread>

namespace larder {

// The few parts of SDL2's stable interface the player uses, declared here
// so that the build needs no SDL headers or library: the library is opened
// at run time, by the player's thread at the first tone.
struct TonePlayer::Sdl {
  struct AudioSpec {
    int freq;
    std::uint16_t format;
    std::uint8_t channels;
    std::uint8_t silence;
    std::uint16_t samples;
    std::uint16_t padding;
    std::uint32_t size;
    void (*callback)(void*, std::uint8_t*, int);
    void* userdata;
  };
  using LogOutput = void (*)(void*, int, int, const char*);
  static constexpr std::uint32_t kInitAudio = 0x10;
  static constexpr std::uint16_t kS16Sys =
      std::endian::native == std::endian::little ? 0x8010 : 0x9010;
  static constexpr int kAllowFrequencyChange = 1;

  void* library = nullptr;
  int (*InitSubSystem)(std::uint32_t) = nullptr;
  void (*QuitSubSystem)(std::uint32_t) = nullptr;
  void (*Quit)() = nullptr;
  std::uint32_t (*OpenAudioDevice)(const char*, int, const AudioSpec*, AudioSpec*, int) = nullptr;
  void (*PauseAudioDevice)(std::uint32_t, int) = nullptr;
  void (*CloseAudioDevice)(std::uint32_t) = nullptr;
  int (*QueueAudio)(std::uint32_t, const void*, std::uint32_t) = nullptr;
  std::uint32_t (*GetQueuedAudioSize)(std::uint32_t) = nullptr;
  void (*LogSetOutputFunction)(LogOutput, void*) = nullptr;
  int (*SetHint)(const char*, const char*) = nullptr;

  // Opens the library; false (and nothing kept open) when it or one of the
  // functions is missing.
  bool open() {
    library = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return false;
    bool all =
        find(InitSubSystem, "SDL_InitSubSystem") && find(QuitSubSystem, "SDL_QuitSubSystem") &&
        find(Quit, "SDL_Quit") && find(OpenAudioDevice, "SDL_OpenAudioDevice") &&
        find(PauseAudioDevice, "SDL_PauseAudioDevice") &&
        find(CloseAudioDevice, "SDL_CloseAudioDevice") && find(QueueAudio, "SDL_QueueAudio") &&
        find(GetQueuedAudioSize, "SDL_GetQueuedAudioSize") &&
        find(LogSetOutputFunction, "SDL_LogSetOutputFunction") && find(SetHint, "SDL_SetHint");
    if (!all) {
      dlclose(library);
      library = nullptr;
    }
    return all;
  }
  template <typename F>
  bool find(F& function, const char* name) {
    function = reinterpret_cast<F>(dlsym(library, name));
    return function != nullptr;
  }
};

namespace {

constexpr int kWantedRate = 48000;
// Small device buffers keep a tone's start close to when it was asked for:
// 480 samples are 10 ms.
constexpr int kBufferSamples = 480;
// A tone that starts from silence is preceded by this many buffers of
// silence. The console asks for the next tone when its clock says the last
// one has ended; the device, which takes whole buffers ahead of time, would
// by then have run out and played up to a buffer of silence between them.
// The lead keeps the next tone queued before the last one finishes.
constexpr int kLeadBuffers = 3;
constexpr std::int16_t kAmplitude = 6000;
// The device is closed after this long without a tone, so that an idle
// reader uses no processor time for silence.
constexpr auto kIdleClose = std::chrono::seconds(5);

void quietSdl(void*, int, int, const char*) {}
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

// ALSA prints its errors on stderr unless given a handler. SDL opens ALSA
// itself; opened first, the same library gets the silent handler. The
// library stays loaded, as SDL keeps it.
void silenceAlsa() {
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (alsa == nullptr) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  auto setHandler = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"));
  if (setHandler != nullptr) setHandler(quietAlsa);
}

}  // namespace

std::vector<std::int16_t> TonePlayer::squareWave(double hertz, double seconds, int rate) {
  auto n = static_cast<std::size_t>(std::llround(seconds * rate));
  std::vector<std::int16_t> samples(n);
  for (std::size_t i = 0; i < n; ++i) {
    double phase = std::fmod(static_cast<double>(i) * hertz / rate, 1.0);
    samples[i] = phase < 0.5 ? kAmplitude : static_cast<std::int16_t>(-kAmplitude);
  }
  return samples;
}

TonePlayer::TonePlayer() {
  // The player's threads (and SDL's audio thread, which inherits the mask)
  // take no signals: the reader's own thread handles them.
  sigset_t all, old;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &old);
  thread_ = std::thread([this] { run(); });
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

TonePlayer::~TonePlayer() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void TonePlayer::play(double hertz, double seconds) {
  {
    std::lock_guard lock(mutex_);
    if (unavailable_) return;
    tones_.push_back({hertz, seconds});
  }
  wake_.notify_all();
}

bool TonePlayer::openDevice() {
  // SDL's audio is started only while tones are played: its ALSA driver
  // keeps a thread that looks for new devices every second.
  if (!sdl_) {
    // The library is loaded once, at the first tone: a reader that never
    // sounds one loads nothing of the audio stack.
    silenceAlsa();
    sdl_ = std::make_unique<Sdl>();
    if (!sdl_->open()) return false;
    sdl_->LogSetOutputFunction(quietSdl, nullptr);
    sdl_->SetHint("SDL_NO_SIGNAL_HANDLERS", "1");
  }
  if (sdl_->library == nullptr) return false;
  if (sdl_->InitSubSystem(Sdl::kInitAudio) != 0) return false;
  Sdl::AudioSpec want{}, have{};
  want.freq = kWantedRate;
  want.format = Sdl::kS16Sys;
  want.channels = 1;
  want.samples = kBufferSamples;
  device_ = sdl_->OpenAudioDevice(nullptr, 0, &want, &have, Sdl::kAllowFrequencyChange);
  if (device_ == 0) {
    sdl_->QuitSubSystem(Sdl::kInitAudio);
    return false;
  }
  rate_ = have.freq;
  sdl_->PauseAudioDevice(device_, 0);
  return true;
}

void TonePlayer::closeDevice() {
  if (device_ == 0) return;
  sdl_->CloseAudioDevice(device_);
  sdl_->QuitSubSystem(Sdl::kInitAudio);
  device_ = 0;
}

void TonePlayer::run() {
  std::unique_lock lock(mutex_);
  auto lastSound = std::chrono::steady_clock::now();
  for (;;) {
    if (tones_.empty()) {
      if (stopping_) break;
      if (device_ != 0) {
        // Wake now and then to see whether the device can be closed.
        wake_.wait_for(lock, std::chrono::milliseconds(500));
        if (tones_.empty() && !stopping_ && sdl_->GetQueuedAudioSize(device_) == 0 &&
            std::chrono::steady_clock::now() - lastSound > kIdleClose)
          closeDevice();
      } else {
        wake_.wait(lock);
      }
      continue;
    }
    Tone tone = tones_.front();
    tones_.pop_front();
    lock.unlock();
    if (device_ == 0 && !unavailable_ && !openDevice()) unavailable_ = true;
    if (device_ != 0) {
      if (sdl_->GetQueuedAudioSize(device_) == 0) {
        std::vector<std::int16_t> lead(static_cast<std::size_t>(kLeadBuffers * kBufferSamples));
        sdl_->QueueAudio(device_, lead.data(),
                         static_cast<std::uint32_t>(lead.size() * sizeof(std::int16_t)));
      }
      auto samples = squareWave(tone.hertz, tone.seconds, rate_);
      sdl_->QueueAudio(device_, samples.data(),
                       static_cast<std::uint32_t>(samples.size() * sizeof(std::int16_t)));
    }
    lastSound = std::chrono::steady_clock::now();
    lock.lock();
    if (unavailable_) tones_.clear();
  }
  lock.unlock();
  // Let what is queued finish, for at most a second.
  if (device_ != 0) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (sdl_->GetQueuedAudioSize(device_) > 0 && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The last buffer handed to the device is still playing.
    std::this_thread::sleep_for(
        std::chrono::milliseconds(1000 * kBufferSamples / std::max(rate_, 1) + 5));
  }
  closeDevice();
  // SDL stays loaded: its libraries cannot all be unloaded safely.
  if (sdl_ && sdl_->library != nullptr) sdl_->Quit();
}

}  // namespace larder
