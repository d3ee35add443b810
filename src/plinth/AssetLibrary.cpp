/*
 * The base library holds no assets: its getters give none, exists says false, list is empty and
 * isLocal says true. Each loader calls its handler at once with what the matching getter returns.
 * A subclass that overrides only the getters therefore gets working loaders. getText and loadText
 * read the bytes asset as UTF-8 text.
 */
#include "plinth/AssetLibrary.hpp"

#include "plinth/display/BitmapData.hpp"
#include "plinth/media/Sound.hpp"
#include "plinth/text/Font.hpp"
#include "plinth/utils/ByteArray.hpp"

namespace plinth {

const rt::ClassInfo& AssetLibrary::staticClassInfo() {
  static const rt::ClassInfo info("plinth.AssetLibrary", &rt::Object::staticClassInfo());
  return info;
}

// The base has no asset of any kind or id.
bool AssetLibrary::exists(const std::string&, std::optional<AssetType>) { return false; }
std::shared_ptr<display::BitmapData> AssetLibrary::getBitmapData(const std::string&) { return nullptr; }
std::shared_ptr<utils::ByteArray> AssetLibrary::getBytes(const std::string&) { return nullptr; }
std::shared_ptr<text::Font> AssetLibrary::getFont(const std::string&) { return nullptr; }
std::shared_ptr<rt::Object> AssetLibrary::getMovieClip(const std::string&) { return nullptr; }
std::shared_ptr<media::Sound> AssetLibrary::getMusic(const std::string&) { return nullptr; }
std::optional<std::string> AssetLibrary::getPath(const std::string&) { return std::nullopt; }
std::shared_ptr<media::Sound> AssetLibrary::getSound(const std::string&) { return nullptr; }

std::optional<std::string> AssetLibrary::getText(const std::string& id) {
  auto bytes = getBytes(id);
  if (!bytes) return std::nullopt;
  // Reads as many bytes as the array's length and returns them as text; no bytes asset gives none.
  return bytes->readUTFBytes(bytes->get_length());
}

// Every asset counts as available at once, which is the check Assets makes before a direct get.
bool AssetLibrary::isLocal(const std::string&, std::optional<AssetType>) { return true; }
std::vector<std::string> AssetLibrary::list(std::optional<AssetType>) { return {}; }

void AssetLibrary::load(Handler<AssetLibrary> handler) {
  // This needs the library to be owned by a shared_ptr, because shared_from_this is used. The
  // handler runs before load returns.
  handler(std::static_pointer_cast<AssetLibrary>(shared_from_this()));
}

void AssetLibrary::loadBitmapData(const std::string& id, Handler<display::BitmapData> handler) {
  auto result = getBitmapData(id);
  // The handler runs before this returns and gets null when the getter has nothing.
  handler(result);
}

void AssetLibrary::loadBytes(const std::string& id, Handler<utils::ByteArray> handler) {
  auto result = getBytes(id);
  handler(result);
}

void AssetLibrary::loadFont(const std::string& id, Handler<text::Font> handler) {
  auto result = getFont(id);
  handler(result);
}

void AssetLibrary::loadMovieClip(const std::string& id, Handler<rt::Object> handler) {
  auto result = getMovieClip(id);
  handler(result);
}

void AssetLibrary::loadMusic(const std::string& id, Handler<media::Sound> handler) {
  auto result = getMusic(id);
  handler(result);
}

void AssetLibrary::loadSound(const std::string& id, Handler<media::Sound> handler) {
  auto result = getSound(id);
  handler(result);
}

void AssetLibrary::loadText(const std::string& id, TextHandler handler) {
  // Goes through loadBytes, so a subclass's own byte loader is used. Null bytes give none to the
  // handler.
  loadBytes(id, [handler](std::shared_ptr<utils::ByteArray> bytes) {
    if (!bytes) return handler(std::nullopt);
    handler(bytes->readUTFBytes(bytes->get_length()));
  });
}

}  // namespace plinth
