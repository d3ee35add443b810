#pragma once
// The base of asset libraries: a source of assets by id, asked by the asset
// front (Assets). The base holds nothing: it has no asset, its loaders hand
// over what its getters give, and load() hands over the library itself.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "plinth/AssetType.hpp"
#include "rt/Fn.hpp"
#include "rt/Object.hpp"

namespace plinth {

namespace display {
class BitmapData;
}
namespace media {
class Sound;
}
namespace text {
class Font;
}
namespace utils {
class ByteArray;
}

class AssetLibrary : public rt::Object {
  RT_CLASS
 public:
  template <class T>
  using Handler = rt::Fn<void(std::shared_ptr<T>)>;
  using TextHandler = rt::Fn<void(std::optional<std::string>)>;

  // Set by the front; a library calls it with "change" when its content changes.
  rt::Fn<void(AssetLibrary&, const std::string&)> eventCallback;

  // `type` none asks for any kind.
  virtual bool exists(const std::string& id, std::optional<AssetType> type);
  virtual std::shared_ptr<display::BitmapData> getBitmapData(const std::string& id);
  virtual std::shared_ptr<utils::ByteArray> getBytes(const std::string& id);
  virtual std::shared_ptr<text::Font> getFont(const std::string& id);
  virtual std::shared_ptr<rt::Object> getMovieClip(const std::string& id);
  virtual std::shared_ptr<media::Sound> getMusic(const std::string& id);
  virtual std::optional<std::string> getPath(const std::string& id);
  virtual std::shared_ptr<media::Sound> getSound(const std::string& id);
  virtual std::optional<std::string> getText(const std::string& id);
  virtual bool isLocal(const std::string& id, std::optional<AssetType> type);
  virtual std::vector<std::string> list(std::optional<AssetType> type);

  virtual void load(Handler<AssetLibrary> handler);
  virtual void loadBitmapData(const std::string& id, Handler<display::BitmapData> handler);
  virtual void loadBytes(const std::string& id, Handler<utils::ByteArray> handler);
  virtual void loadFont(const std::string& id, Handler<text::Font> handler);
  virtual void loadMovieClip(const std::string& id, Handler<rt::Object> handler);
  virtual void loadMusic(const std::string& id, Handler<media::Sound> handler);
  virtual void loadSound(const std::string& id, Handler<media::Sound> handler);
  virtual void loadText(const std::string& id, TextHandler handler);
};

}  // namespace plinth
