#pragma once
// A sound effect named by its asset path without the extension, with a
// reference volume that setVol and getVol are relative to. play() and loop()
// are the engine sound's: their volume is absolute.
#include <optional>
#include <string>

#include "corvel/Sfx.hpp"

namespace engine {

class KSound : public corvel::Sfx {
  RT_CLASS
 public:
  // The asset is source + "." + ext; an ext that is none or empty means "wav".
  explicit KSound(const std::string& source, std::optional<double> refVolume = std::nullopt,
                  const std::optional<std::string>& ext = std::nullopt);

  std::string ext = "wav";
  double refVolume = 1;

  // Like the engine sound's volume, acts only while the sound plays.
  virtual void setVol(double v);
  virtual double getVol() const;

  static std::string extensionOf(const std::optional<std::string>& ext);
};

}  // namespace engine
