// Tones through ALSA's file plugin, which writes what is played to a file
// (over the null device, which takes samples as fast as they come): each
// tone comes out at its frequency and length, and a tone asked for while
// another sounds follows it without overlapping or a gap.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "console/console.h"
#include "headless/headless_backend.h"
#include "support/scenario.h"
#include "terminal/tone_player.h"

namespace larder {
namespace {

// An environment variable set for the guard's life; then what was there
// before comes back (or the variable goes), so the tests after see theirs.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnvironment() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

std::optional<std::string> environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::optional<std::string>(value) : std::nullopt;
}

// The console's tone queue on the real clock, with tones sent to the player.
class RealTimeTones : public HeadlessBackend {
 public:
  RealTimeTones(std::filesystem::path folder, TonePlayer& player)
      : HeadlessBackend(std::move(folder)), player_(player) {}
  TimePoint now() override { return Clock::now(); }
  void sleepUntil(TimePoint when) override { std::this_thread::sleep_until(when); }
  void startTone(double hertz, std::chrono::duration<double> length) override {
    player_.play(hertz, length.count());
  }

 private:
  TonePlayer& player_;
};

std::vector<std::int16_t> readSamples(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
  std::vector<std::int16_t> samples(bytes.size() / 2);
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[2 * i]) |
                                           (static_cast<std::uint8_t>(bytes[2 * i + 1]) << 8));
  return samples;
}

// Rising edges a second over samples [from, to).
double frequency(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to, int rate) {
  int rising = 0;
  for (std::size_t i = from + 1; i < to; ++i)
    if (s[i - 1] < 0 && s[i] > 0) ++rising;
  return (rising + 1) * rate / static_cast<double>(to - from);  // the first edge starts the tone
}

TEST(TerminalTones, QueuedTonesComeOutAtTheirPitchAndLengthOneAfterTheOther) {
  testing::TempDir dir;
  auto file = dir.path() / "audio.raw";
  // ALSA reads its configuration from here instead of the system's.
  std::ofstream(dir.path() / "asound.conf")
      << "pcm.!default { type file slave.pcm { type null } file \"" << file.string()
      << "\" format \"raw\" }\n";
  const auto before = environment("ALSA_CONFIG_PATH");
  constexpr int kRate = 48000;
  {
    ScopedEnvironment alsa("ALSA_CONFIG_PATH", (dir.path() / "asound.conf").string());
    TonePlayer player;
    RealTimeTones backend(dir.path(), player);
    Console console(backend, backend.faultyFiles(), backend);
    console.tone(440, 4);  // 4 ticks: 0.2198 s
    console.tone(880, 2);
  }  // the player lets both finish before it closes the device
  EXPECT_EQ(environment("ALSA_CONFIG_PATH"), before) << "the tests after would play to the file";

  std::vector<std::int16_t> s = readSamples(file);
  std::vector<std::size_t> sounding;
  for (std::size_t i = 0; i < s.size(); ++i)
    if (s[i] != 0) sounding.push_back(i);
  const auto first = static_cast<std::size_t>(std::llround(4 / 18.2 * kRate));
  const auto second = static_cast<std::size_t>(std::llround(2 / 18.2 * kRate));
  ASSERT_EQ(sounding.size(), first + second) << "file of " << s.size() << " samples";
  std::size_t start1 = sounding.front(), end1 = sounding[first - 1] + 1;
  std::size_t start2 = sounding[first], end2 = sounding.back() + 1;
  EXPECT_EQ(end1 - start1, first) << "the first tone has a gap";
  EXPECT_EQ(end2 - start2, second) << "the second tone has a gap";
  EXPECT_NEAR(frequency(s, start1, end1, kRate), 440, 5);
  EXPECT_NEAR(frequency(s, start2, end2, kRate), 880, 10);
  EXPECT_EQ(start2, end1) << "silence between the tones";
}

TEST(TerminalTones, WithoutAnAudioDeviceTheReaderIsSilent) {
  testing::TempDir dir;
  std::ofstream(dir.path() / "asound.conf") << "# no devices\n";
  ScopedEnvironment alsa("ALSA_CONFIG_PATH", (dir.path() / "asound.conf").string());
  TonePlayer player;
  player.play(440, 0.1);
  player.play(880, 0.1);
}  // nothing to play, and nothing fails

TEST(TerminalTones, SquareWaveHasTheAskedLengthAndPitch) {
  auto wave = TonePlayer::squareWave(1000, 0.5, 8000);
  ASSERT_EQ(wave.size(), 4000u);
  EXPECT_GT(wave.front(), 0);
  EXPECT_NEAR(frequency(wave, 0, wave.size(), 8000), 1000, 1);
}

}  // namespace
}  // namespace larder
