#pragma once
// The asset front: every asset request goes through here to a registered
// library. An id may name its library ("lib:some/id"); without a prefix it
// resolves in "default". On the first request the front creates the default
// library from the class registered under the name "DefaultAssetLibrary".
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "plinth/AssetLibrary.hpp"

namespace plinth {

class Assets {
 public:
  // Bitmaps, fonts and sounds already handed out, by id. Texts are never kept.
  struct Cache {
    bool enabled = true;
    std::map<std::string, std::shared_ptr<display::BitmapData>> bitmapData;
    std::map<std::string, std::shared_ptr<text::Font>> font;
    std::map<std::string, std::shared_ptr<media::Sound>> sound;
    void clear();
  };
  static Cache& cache();

  // Each asks the library whether it holds the id with the requested kind and
  // whether it is local, then takes the asset from it; none (with a warning
  // line) otherwise. With useCache (and the cache enabled) a kept asset is
  // returned first and a new one is kept.
  static std::shared_ptr<display::BitmapData> getBitmapData(const std::string& id, bool useCache = true);
  static std::shared_ptr<utils::ByteArray> getBytes(const std::string& id);
  static std::shared_ptr<text::Font> getFont(const std::string& id, bool useCache = true);
  static std::shared_ptr<media::Sound> getMusic(const std::string& id, bool useCache = true);
  static std::shared_ptr<media::Sound> getSound(const std::string& id, bool useCache = true);
  static std::optional<std::string> getText(const std::string& id);

  static bool exists(const std::string& id, std::optional<AssetType> type = std::nullopt);

  static std::shared_ptr<AssetLibrary> getLibrary(const std::string& name);
  // Unloads a library already registered under the name, then registers this one.
  static void registerLibrary(const std::string& name, std::shared_ptr<AssetLibrary> library);
  static void unloadLibrary(const std::string& name);

  // Tests only: forget the libraries, the cache and the first-use set-up.
  static void reset();
};

}  // namespace plinth
