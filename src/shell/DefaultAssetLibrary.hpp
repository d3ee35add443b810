#pragma once
// The catalogue of the program's embedded assets: asset id → asset class and
// kind. It keeps no asset: every getter builds a new one from the id's class,
// which decodes the bytes carried inside the program. Ids added by a manifest
// have a file path instead of a class.
#include <filesystem>
#include <map>
#include <string>

#include "plinth/AssetLibrary.hpp"

class DefaultAssetLibrary : public plinth::AssetLibrary {
  RT_CLASS
 public:
  DefaultAssetLibrary();

  std::map<std::string, const rt::ClassInfo*> className;
  std::map<std::string, std::string> path;
  std::map<std::string, plinth::AssetType> type;

  bool exists(const std::string& id, std::optional<plinth::AssetType> type) override;
  std::shared_ptr<plinth::display::BitmapData> getBitmapData(const std::string& id) override;
  std::shared_ptr<plinth::utils::ByteArray> getBytes(const std::string& id) override;
  std::shared_ptr<plinth::text::Font> getFont(const std::string& id) override;
  std::shared_ptr<plinth::media::Sound> getMusic(const std::string& id) override;
  std::optional<std::string> getPath(const std::string& id) override;
  std::shared_ptr<plinth::media::Sound> getSound(const std::string& id) override;
  std::optional<std::string> getText(const std::string& id) override;
  bool isLocal(const std::string& id, std::optional<plinth::AssetType> type) override;
  std::vector<std::string> list(std::optional<plinth::AssetType> type) override;
  void loadBitmapData(const std::string& id, Handler<plinth::display::BitmapData> handler) override;
  void loadBytes(const std::string& id, Handler<plinth::utils::ByteArray> handler) override;
  void loadFont(const std::string& id, Handler<plinth::text::Font> handler) override;
  void loadMusic(const std::string& id, Handler<plinth::media::Sound> handler) override;
  void loadSound(const std::string& id, Handler<plinth::media::Sound> handler) override;
  void loadText(const std::string& id, TextHandler handler) override;

  // Reads the file "manifest" in the program's own folder: a JSON array of
  // records {"id", "path", "type"} that adds ids backed by files. Only those
  // three fields are read; a path must lead to a file inside the folder; an id
  // that has an asset class is left to its class. A problem stops the reading
  // with a warning and keeps the records read before it.
  void loadManifest();
  void loadManifest(const std::filesystem::path& folder);

 private:
  void loadManifestRecords(const std::filesystem::path& folder, const std::string& text);
};
