/*
 * All of the front's state lives in one static State: the first-use flag, the libraries by name
 * and the cache. A request splits its id into a library and a symbol, then checks that the library
 * exists and holds the symbol as a local asset, tracing a warning when a check fails. Bitmaps,
 * fonts, music and sounds go through the cache; bytes and text always go to the library.
 * Registering a library hooks its change event, which empties the whole cache.
 */
#include "plinth/Assets.hpp"

#include "plinth/display/BitmapData.hpp"
#include "plinth/media/Sound.hpp"
#include "plinth/text/Font.hpp"
#include "plinth/utils/ByteArray.hpp"
#include "rt/Trace.hpp"

namespace plinth {

namespace {
struct State {
  bool initialized = false;
  std::map<std::string, std::shared_ptr<AssetLibrary>> libraries;
  Assets::Cache cache;
};

State& state() {
  // A function-local static, built on its first call.
  static State s;
  return s;
}

void warn(int line, const std::string& message) { rt::trace("plinth/Assets.cpp", line, message); }

void onLibraryEvent(AssetLibrary&, const std::string& type) {
  // A change in any one library empties the cached assets of every library.
  if (type == "change") state().cache.clear();
}

void initialize() {
  if (state().initialized) return;
  // The flag is set before the lookup, so a missing default class is not looked up again until
  // reset().
  state().initialized = true;
  const rt::ClassInfo* info = rt::ClassRegistry::find("DefaultAssetLibrary");
  if (!info || !info->canCreate()) return;
  // A null result registers nothing, because registerLibrary returns early on null.
  Assets::registerLibrary("default", rt::cast<AssetLibrary>(info->create({})));
}

struct Target {
  std::shared_ptr<AssetLibrary> library;
  std::string symbol;
};

// Resolves "library:symbol" (or a bare symbol in "default") to a library that
// holds the symbol with the kind and can give it at once; warns otherwise.
std::optional<Target> resolve(const std::string& id, AssetType type) {
  initialize();
  auto colon = id.find(':');
  // The id is split at its first colon: "ui:icons:a" gives library "ui" and symbol "icons:a", and
  // "logo" gives "default" and "logo".
  std::string libraryName = colon == std::string::npos ? "default" : id.substr(0, colon);
  std::string symbol = colon == std::string::npos ? id : id.substr(colon + 1);
  auto library = Assets::getLibrary(libraryName);
  if (!library) {
    warn(__LINE__, "Warning: no asset library \"" + libraryName + "\" for asset \"" + id + "\"");
    return std::nullopt;
  }
  if (!library->exists(symbol, type)) {
    warn(__LINE__, "Warning: no " + assetTypeName(type) + " asset \"" + symbol + "\" in library \"" +
                       libraryName + "\"");
    return std::nullopt;
  }
  if (!library->isLocal(symbol, type)) {
    warn(__LINE__, "Warning: " + assetTypeName(type) + " asset \"" + id +
                       "\" is not available at once; load it with the library's loader");
    return std::nullopt;
  }
  return Target{library, symbol};
}

template <class T, class Get>
std::shared_ptr<T> cached(std::map<std::string, std::shared_ptr<T>>& store, const std::string& id,
                          AssetType type, bool useCache, Get get) {
  initialize();
  // With useCache false the cache is neither read nor written.
  bool keep = useCache && state().cache.enabled;
  if (keep) {
    auto it = store.find(id);
    // A cache hit skips resolve, so the library is not asked again and no warning is traced.
    if (it != store.end()) return it->second;
  }
  auto target = resolve(id, type);
  if (!target) return nullptr;
  std::shared_ptr<T> asset = get(*target->library, target->symbol);
  // Null results are not kept, so a failed asset is looked up afresh on the next request.
  if (keep && asset) store[id] = asset;
  return asset;
}
}  // namespace

void Assets::Cache::clear() {
  bitmapData.clear();
  font.clear();
  sound.clear();
}

Assets::Cache& Assets::cache() { return state().cache; }

std::shared_ptr<display::BitmapData> Assets::getBitmapData(const std::string& id, bool useCache) {
  return cached(state().cache.bitmapData, id, AssetType::IMAGE, useCache,
                [](AssetLibrary& l, const std::string& s) { return l.getBitmapData(s); });
}

std::shared_ptr<utils::ByteArray> Assets::getBytes(const std::string& id) {
  auto target = resolve(id, AssetType::BINARY);
  return target ? target->library->getBytes(target->symbol) : nullptr;
}

std::shared_ptr<text::Font> Assets::getFont(const std::string& id, bool useCache) {
  return cached(state().cache.font, id, AssetType::FONT, useCache,
                [](AssetLibrary& l, const std::string& s) { return l.getFont(s); });
}

std::shared_ptr<media::Sound> Assets::getMusic(const std::string& id, bool useCache) {
  return cached(state().cache.sound, id, AssetType::MUSIC, useCache,
                [](AssetLibrary& l, const std::string& s) { return l.getMusic(s); });
}

std::shared_ptr<media::Sound> Assets::getSound(const std::string& id, bool useCache) {
  // Music and sounds share one map keyed by the full id.
  return cached(state().cache.sound, id, AssetType::SOUND, useCache,
                [](AssetLibrary& l, const std::string& s) { return l.getSound(s); });
}

std::optional<std::string> Assets::getText(const std::string& id) {
  auto target = resolve(id, AssetType::TEXT);
  return target ? target->library->getText(target->symbol) : std::nullopt;
}

bool Assets::exists(const std::string& id, std::optional<AssetType> type) {
  initialize();
  auto colon = id.find(':');
  auto library = getLibrary(colon == std::string::npos ? "default" : id.substr(0, colon));
  // Unlike the getters, this checks neither locality nor cache, and it traces no warning.
  return library && library->exists(colon == std::string::npos ? id : id.substr(colon + 1), type);
}

std::shared_ptr<AssetLibrary> Assets::getLibrary(const std::string& name) {
  initialize();
  auto it = state().libraries.find(name);
  return it == state().libraries.end() ? nullptr : it->second;
}

void Assets::registerLibrary(const std::string& name, std::shared_ptr<AssetLibrary> library) {
  unloadLibrary(name);
  if (!library) return;
  // The library's callback is set to the front's handler, replacing any earlier one.
  library->eventCallback = onLibraryEvent;
  state().libraries[name] = std::move(library);
}

void Assets::unloadLibrary(const std::string& name) {
  auto& libraries = state().libraries;
  auto it = libraries.find(name);
  if (it == libraries.end()) return;
  // The callback is cleared first, so the unloaded library can no longer empty the front's cache.
  it->second->eventCallback = nullptr;
  libraries.erase(it);
}

// After this, the next request creates the default library again.
void Assets::reset() { state() = State(); }

}  // namespace plinth
