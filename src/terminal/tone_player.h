#pragma once
// The speaker: square waves on ALSA's default device, written by a thread
// of its own so that opening the device never holds up the screen. ALSA's
// library (libasound.so.2) is opened by that thread at the first tone, so a
// reader that sounds none loads nothing of the audio stack. Tones queue
// behind each other; without the library or an audio device the reader is
// silent. ALSA may print nothing: its messages are swallowed.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace larder {

class TonePlayer {
 public:
  TonePlayer();
  // Lets the tones already asked for finish (for at most a second), then
  // closes the device.
  ~TonePlayer();
  TonePlayer(const TonePlayer&) = delete;
  TonePlayer& operator=(const TonePlayer&) = delete;

  // Queues a tone; returns at once.
  void play(double hertz, double seconds);

  // One square wave of `seconds` at `rate` samples a second, starting on a
  // rising edge; a tone is round(seconds * rate) samples long.
  static std::vector<std::int16_t> squareWave(double hertz, double seconds, int rate);

 private:
  struct Alsa;
  struct Tone {
    double hertz;
    double seconds;
  };
  void run();
  bool openDevice();
  void closeDevice();
  // Writes the samples, waiting while the device's buffer is full; false
  // when the device fails.
  bool writeSamples(const std::vector<std::int16_t>& samples);

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Tone> tones_;
  bool stopping_ = false;
  // The player thread's alone: the library and the open device.
  std::unique_ptr<Alsa> alsa_;
  void* pcm_ = nullptr;
  std::atomic<bool> unavailable_ = false;  // no audio device: silent
  std::thread thread_;
};

}  // namespace larder
