/*
 * Wraps the engine sound effect with an extension-defaulting asset name and volumes scaled by a
 * reference volume; the runtime factory builds it from up to three script values.
 */
#include "engine/KSound.hpp"

namespace engine {

const rt::ClassInfo& KSound::staticClassInfo() {
  static const rt::ClassInfo info(
      "engine.KSound", &corvel::Sfx::staticClassInfo(),
      [](const std::vector<rt::Value>& args) {
        auto arg = [&](size_t i) { return i < args.size() ? args[i] : rt::Value(); };
        std::optional<double> refVolume;
        // A missing or null argument leaves the option empty, so the constructor's defaults apply.
        if (!arg(1).isNull()) refVolume = arg(1).toReal();
        std::optional<std::string> ext;
        if (!arg(2).isNull()) ext = arg(2).toString();
        return std::make_shared<KSound>(arg(0).toString(), refVolume, ext);
      },
      [](rt::ClassInfo& c) {
        c.addMember("ext", rt::fieldMember(&KSound::ext));
        c.addMember("refVolume", rt::fieldMember(&KSound::refVolume));
      });
  return info;
}

std::string KSound::extensionOf(const std::optional<std::string>& ext) {
  return ext && !ext->empty() ? *ext : std::string("wav");
}

KSound::KSound(const std::string& source, std::optional<double> refVolume,
               const std::optional<std::string>& ext)
    : corvel::Sfx(rt::Value(source + "." + extensionOf(ext))),
      ext(extensionOf(ext)),
      refVolume(refVolume.value_or(1)) {}

// Example: refVolume 0.5 and setVol(1) sets 0.5; getVol then divides back to 1.
void KSound::setVol(double v) { set_volume(v * refVolume); }

double KSound::getVol() const { return get_volume() / refVolume; }

}  // namespace engine
