#include "terminal/tone_player.h"

#include <SDL.h>
#include <alsa/asoundlib.h>
#include <pthread.h>

#include <cmath>
#include <csignal>

namespace larder {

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

void quietSdl(void*, int, SDL_LogPriority, const char*) {}
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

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
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec want{}, have{};
  want.freq = kWantedRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = kBufferSamples;
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device_ == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  rate_ = have.freq;
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void TonePlayer::closeDevice() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  device_ = 0;
}

void TonePlayer::run() {
  SDL_LogSetOutputFunction(quietSdl, nullptr);
  snd_lib_error_set_handler(quietAlsa);
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");

  std::unique_lock lock(mutex_);
  auto lastSound = std::chrono::steady_clock::now();
  for (;;) {
    if (tones_.empty()) {
      if (stopping_) break;
      if (device_ != 0) {
        // Wake now and then to see whether the device can be closed.
        wake_.wait_for(lock, std::chrono::milliseconds(500));
        if (tones_.empty() && !stopping_ && SDL_GetQueuedAudioSize(device_) == 0 &&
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
      if (SDL_GetQueuedAudioSize(device_) == 0) {
        std::vector<std::int16_t> lead(static_cast<std::size_t>(kLeadBuffers * kBufferSamples));
        SDL_QueueAudio(device_, lead.data(),
                       static_cast<Uint32>(lead.size() * sizeof(std::int16_t)));
      }
      auto samples = squareWave(tone.hertz, tone.seconds, rate_);
      SDL_QueueAudio(device_, samples.data(),
                     static_cast<Uint32>(samples.size() * sizeof(std::int16_t)));
    }
    lastSound = std::chrono::steady_clock::now();
    lock.lock();
    if (unavailable_) tones_.clear();
  }
  lock.unlock();
  // Let what is queued finish, for at most a second.
  if (device_ != 0) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (SDL_GetQueuedAudioSize(device_) > 0 && std::chrono::steady_clock::now() < until)
      SDL_Delay(5);
    // The last buffer handed to the device is still playing.
    SDL_Delay(static_cast<Uint32>(1000 * kBufferSamples / std::max(rate_, 1) + 5));
  }
  closeDevice();
  SDL_Quit();
}

}  // namespace larder
