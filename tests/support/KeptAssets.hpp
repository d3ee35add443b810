#pragma once
// Decoding the program's sounds (two long music tracks among them) and
// pictures is most of what building the game costs. Within one test binary
// the decoded assets are kept and every later test is served from them: a
// picture as a fresh copy, since pictures can be drawn on; a sound as the
// decoded sound itself, which holds nothing a test can change (playback state
// lives in the channels, which every fixture stops at its end).
#include <map>
#include <memory>
#include <string>

#include "plinth/Assets.hpp"
#include "plinth/display/BitmapData.hpp"
#include "plinth/media/Sound.hpp"
#include "shell/DefaultAssetLibrary.hpp"
#include "support/EmbeddedAssets.hpp"

namespace testing_support {

class KeptAssetLibrary : public DefaultAssetLibrary {
 public:
  std::shared_ptr<plinth::display::BitmapData> getBitmapData(const std::string& id) override {
    auto& kept = store().bitmaps;
    auto it = kept.find(id);
    if (it == kept.end()) {
      auto decoded = DefaultAssetLibrary::getBitmapData(id);
      if (!decoded) return nullptr;
      it = kept.emplace(id, std::move(decoded)).first;
    }
    return it->second->clone();
  }
  std::shared_ptr<plinth::media::Sound> getSound(const std::string& id) override {
    return keep(store().sounds, id,
                [this](const std::string& s) { return DefaultAssetLibrary::getSound(s); });
  }
  std::shared_ptr<plinth::media::Sound> getMusic(const std::string& id) override {
    return keep(store().music, id, [this](const std::string& s) { return DefaultAssetLibrary::getMusic(s); });
  }

 private:
  struct Store {
    std::map<std::string, std::shared_ptr<plinth::display::BitmapData>> bitmaps;
    std::map<std::string, std::shared_ptr<plinth::media::Sound>> sounds, music;
  };
  // Made once and never destroyed: the sounds must not be freed after the
  // mixer has been shut down at the end of the process.
  static Store& store() {
    static Store* kept = new Store;
    return *kept;
  }
  template <class Decode>
  static std::shared_ptr<plinth::media::Sound> keep(
      std::map<std::string, std::shared_ptr<plinth::media::Sound>>& kept, const std::string& id,
      Decode decode) {
    auto it = kept.find(id);
    if (it != kept.end()) return it->second;
    auto decoded = decode(id);
    if (decoded) kept.emplace(id, decoded);
    return decoded;
  }
};

// The embedded assets, as useEmbeddedAssets() makes them reachable, served
// from what earlier tests of this binary decoded.
inline void useKeptEmbeddedAssets() {
  useEmbeddedAssets();
  // The front's first-use set-up would replace a library registered before it.
  plinth::Assets::getLibrary("default");
  plinth::Assets::registerLibrary("default", std::make_shared<KeptAssetLibrary>());
}

}  // namespace testing_support
