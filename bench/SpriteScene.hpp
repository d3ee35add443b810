#pragma once
// The sprite scene that brimvex_sprites and its hand-written SDL2 baseline
// both draw, and the figures both print, so that their lines compare one to
// one. Only the standard library here: the baseline must not link the engine.
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace sprites {

constexpr int kWidth = 1200;
constexpr int kHeight = 700;
constexpr int kSize = 32;          // the texture's side, and each sprite's
constexpr int kWarmupFrames = 30;  // at most; never more than the frames measured
constexpr double kPi = 3.14159265358979323846;

// xorshift32 from seed 1; u() is uniform in [0, 1) with 24 bits.
class Random {
 public:
  double u() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<double>(state_ >> 8) / 16777216.0;
  }

 private:
  uint32_t state_ = 1;
};

struct Sprite {
  double x, y, vx, vy, rot, vrot, r, g, b, a;
};

// Draws the sprites' fields in this order, sprite by sprite.
inline std::vector<Sprite> makeSprites(int n) {
  Random random;
  std::vector<Sprite> sprites(static_cast<size_t>(n));
  for (Sprite& s : sprites) {
    s.x = random.u() * kWidth;
    s.y = random.u() * kHeight;
    s.vx = (2 * random.u() - 1) * 3;
    s.vy = (2 * random.u() - 1) * 3;
    s.rot = random.u() * 2 * kPi;
    s.vrot = (2 * random.u() - 1) * 0.05;
    s.r = 0.3 + 0.7 * random.u();
    s.g = 0.3 + 0.7 * random.u();
    s.b = 0.3 + 0.7 * random.u();
    s.a = 0.5 + 0.5 * random.u();
  }
  return sprites;
}

// One fixed step along an axis: bounces off 0 and off the far edge.
inline void bounce(double& p, double& v, double limit) {
  p += v;
  if (p < 0) {
    p = -p;
    v = -v;
  } else if (p > limit) {
    p = 2 * limit - p;
    v = -v;
  }
}

inline void step(double& x, double& y, double& vx, double& vy, double& rot, double vrot) {
  bounce(x, vx, kWidth);
  bounce(y, vy, kHeight);
  rot += vrot;
}

// White, with the coverage of a rounded square as alpha; ARGB, rows top down.
inline std::vector<uint32_t> texturePixels() {
  std::vector<uint32_t> pixels(kSize * kSize);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      double qx = std::fabs(x + 0.5 - 16) - 7, qy = std::fabs(y + 0.5 - 16) - 7;
      double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
      double d = outside + std::min(std::max(qx, qy), 0.0) - 8;
      double coverage = std::clamp(0.5 - d, 0.0, 1.0);
      auto alpha = static_cast<uint32_t>(std::floor(coverage * 255 + 0.5));
      pixels[static_cast<size_t>(y * kSize + x)] = alpha << 24 | 0xFFFFFFu;
    }
  }
  return pixels;
}

// Nanoseconds of processor time this thread has used: the CPU part of a frame
// is read on it, so that other processes on a shared machine do not count.
inline double threadNanos() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

// A colour multiplier in [0, 1] as a byte.
inline uint8_t toByte(double unit) { return static_cast<uint8_t>(std::floor(unit * 255 + 0.5)); }

struct Options {
  bool atlas = false;
  int sprites = 0;
  int frames = 0;
};

// [--mode entity|atlas] N F; the baseline takes no mode. False after printing
// the usage when the arguments do not fit.
inline bool parseOptions(int argc, char** argv, bool takesMode, Options& options) {
  const char* program = argc > 0 ? argv[0] : "sprites";
  int i = 1;
  if (takesMode && i + 1 < argc && std::string(argv[i]) == "--mode") {
    std::string mode = argv[i + 1];
    if (mode != "entity" && mode != "atlas") i = argc;  // refused below
    options.atlas = mode == "atlas";
    i += 2;
  }
  auto count = [](const char* text, int& out) {
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (*end != '\0' || value <= 0 || value > 10000000) return false;
    out = static_cast<int>(value);
    return true;
  };
  if (argc - i == 2 && count(argv[i], options.sprites) && count(argv[i + 1], options.frames)) return true;
  std::fprintf(stderr, "usage: %s %sN F\n  N sprites (1 or more), F measured frames (1 or more)\n", program,
               takesMode ? "[--mode entity|atlas] " : "");
  return false;
}

// Frame times and the CPU part of each frame, in nanoseconds.
class Figures {
 public:
  explicit Figures(int frames) {
    frame_.reserve(static_cast<size_t>(frames));
    cpu_.reserve(static_cast<size_t>(frames));
  }
  void add(double frameNs, double cpuNs) {
    frame_.push_back(frameNs);
    cpu_.push_back(cpuNs);
  }
  // The one line on standard output.
  void print(int sprites) {
    std::sort(frame_.begin(), frame_.end());
    std::sort(cpu_.begin(), cpu_.end());
    size_t f = frame_.size();
    // The ceil(0.99 f)-th smallest.
    size_t p99 = static_cast<size_t>(std::ceil(0.99 * static_cast<double>(f)));
    std::printf(
        "N=%d frames=%zu ms_per_frame_median=%.3f ms_per_frame_p99=%.3f cpu_update_ns_per_sprite=%.2f\n",
        sprites, f, median(frame_) / 1e6, frame_[std::max<size_t>(p99, 1) - 1] / 1e6, median(cpu_) / sprites);
  }

 private:
  static double median(const std::vector<double>& sorted) {
    size_t n = sorted.size();
    return n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
  }
  std::vector<double> frame_, cpu_;
};

using Clock = std::chrono::steady_clock;

inline double nanosSince(Clock::time_point start) {
  return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
}

// Frames are callables taking the CPU part of the frame by reference and
// giving the whole frame's time, both in nanoseconds.

// Runs the warm-up frames and gives how many ran: kWarmupFrames, or the
// measured frames when fewer, so that a large count's run stays short. A count
// only, never a time: where the sprites end, and so the checksum, depends on
// the counts alone, however fast the machine is.
template <class Frame>
int warmUp(Frame& frame, int measured) {
  double cpu = 0;
  const int frames = std::min(kWarmupFrames, measured);
  for (int i = 0; i < frames; ++i) frame(cpu);
  return frames;
}

// Runs the measured frames into the figures.
template <class Frame>
void measure(Frame& frame, int frames, Figures& figures) {
  double cpu = 0;
  for (int i = 0; i < frames; ++i) {
    double total = frame(cpu);
    figures.add(total, cpu);
  }
}

inline void printChecksum(double sum) { std::fprintf(stderr, "# checksum_xy=%.6e\n", sum); }

}  // namespace sprites
