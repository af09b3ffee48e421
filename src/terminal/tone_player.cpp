#include "terminal/tone_player.h"

#include <dlfcn.h>
#include <pthread.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <csignal>

namespace larder {

// The few functions of ALSA's library (libasound.so.2) the player uses,
// declared here so that the build needs no audio headers or library: the
// library is opened at run time, by the player's thread at the first tone.
struct TonePlayer::Alsa {
  using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
  static constexpr int kPlayback = 0;
  // SND_PCM_FORMAT_S16_LE or _BE: 16-bit samples in the machine's order.
  static constexpr int kS16 = std::endian::native == std::endian::little ? 2 : 3;
  static constexpr int kInterleaved = 3;  // SND_PCM_ACCESS_RW_INTERLEAVED

  void* library = nullptr;
  int (*pcmOpen)(void**, const char*, int, int) = nullptr;
  int (*pcmSetParams)(void*, int, int, unsigned, unsigned, int, unsigned) = nullptr;
  long (*pcmWritei)(void*, const void*, unsigned long) = nullptr;
  int (*pcmRecover)(void*, int, int) = nullptr;
  int (*pcmClose)(void*) = nullptr;
  int (*setErrorHandler)(ErrorHandler) = nullptr;

  // Opens the library; false (and nothing kept open) when it or one of the
  // functions is missing. The library stays loaded once open: plugins it
  // loads may not be unloaded safely.
  bool open() {
    library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return false;
    bool all = find(pcmOpen, "snd_pcm_open") && find(pcmSetParams, "snd_pcm_set_params") &&
               find(pcmWritei, "snd_pcm_writei") && find(pcmRecover, "snd_pcm_recover") &&
               find(pcmClose, "snd_pcm_close") &&
               find(setErrorHandler, "snd_lib_error_set_handler");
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

constexpr int kRate = 48000;
// Small device buffers keep a tone's start close to when it was asked for:
// 480 samples are 10 ms.
constexpr int kBufferSamples = 480;
constexpr unsigned kLatencyMicroseconds = 40000;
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
  // The player's thread (and any thread of the audio library, which
  // inherits the mask) takes no signals: the reader's own thread handles
  // them.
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
  if (!alsa_) {
    // The library is loaded once, at the first tone: a reader that never
    // sounds one loads nothing of the audio stack.
    alsa_ = std::make_unique<Alsa>();
    if (!alsa_->open()) return false;
    alsa_->setErrorHandler(quietAlsa);
  }
  if (alsa_->library == nullptr) return false;
  if (alsa_->pcmOpen(&pcm_, "default", Alsa::kPlayback, 0) < 0) {
    pcm_ = nullptr;
    return false;
  }
  if (alsa_->pcmSetParams(pcm_, Alsa::kS16, Alsa::kInterleaved, 1, kRate, 1, kLatencyMicroseconds) <
      0) {
    closeDevice();
    return false;
  }
  return true;
}

void TonePlayer::closeDevice() {
  if (pcm_ == nullptr) return;
  alsa_->pcmClose(pcm_);
  pcm_ = nullptr;
}

bool TonePlayer::writeSamples(const std::vector<std::int16_t>& samples) {
  std::size_t done = 0;
  while (done < samples.size()) {
    long n = alsa_->pcmWritei(pcm_, samples.data() + done, samples.size() - done);
    if (n == -EAGAIN) continue;
    if (n < 0) {
      // The device ran dry between tones (or was suspended): start it again.
      if (alsa_->pcmRecover(pcm_, static_cast<int>(n), 1) < 0) return false;
      continue;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

void TonePlayer::run() {
  using Steady = std::chrono::steady_clock;
  std::unique_lock lock(mutex_);
  // When the device will have played everything written to it.
  Steady::time_point playedUntil{};
  for (;;) {
    if (tones_.empty()) {
      if (stopping_) break;
      if (pcm_ != nullptr) {
        // Wake now and then to see whether the device can be closed.
        wake_.wait_for(lock, std::chrono::milliseconds(500));
        if (tones_.empty() && !stopping_ && Steady::now() - playedUntil > kIdleClose) closeDevice();
      } else {
        wake_.wait(lock);
      }
      continue;
    }
    Tone tone = tones_.front();
    tones_.pop_front();
    lock.unlock();
    if (pcm_ == nullptr && !unavailable_ && !openDevice()) unavailable_ = true;
    if (pcm_ != nullptr) {
      std::vector<std::int16_t> samples;
      Steady::time_point now = Steady::now();
      if (now >= playedUntil) {
        samples.assign(static_cast<std::size_t>(kLeadBuffers * kBufferSamples), 0);
        playedUntil = now;
      }
      std::vector<std::int16_t> wave = squareWave(tone.hertz, tone.seconds, kRate);
      samples.insert(samples.end(), wave.begin(), wave.end());
      playedUntil += std::chrono::duration_cast<Steady::duration>(
          std::chrono::duration<double>(static_cast<double>(samples.size()) / kRate));
      if (!writeSamples(samples)) {
        closeDevice();
        unavailable_ = true;
      }
    }
    lock.lock();
    if (unavailable_) tones_.clear();
  }
  lock.unlock();
  // Let what is written finish, for at most a second, and the device's own
  // buffer after it.
  if (pcm_ != nullptr) {
    auto until = std::min(playedUntil, Steady::now() + std::chrono::seconds(1));
    std::this_thread::sleep_until(until + std::chrono::microseconds(kLatencyMicroseconds) +
                                  std::chrono::milliseconds(5));
  }
  closeDevice();
}

}  // namespace larder
