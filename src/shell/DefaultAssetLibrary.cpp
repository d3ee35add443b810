/*
 * Maps asset ids to embedded asset classes and, for ids added by a manifest, to files in the
 * program folder. The constructor fills className and type from embeddedAssets(), and loadManifest
 * adds path and type entries only for ids without a class. Each getter first tries classOf and
 * builds a fresh instance through the class factory; otherwise it loads the manifest file, and an
 * unknown id gives null or nullopt. The load* methods call the matching getter and pass the result
 * to the handler before returning.
 */
#include "shell/DefaultAssetLibrary.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "plinth/display/BitmapData.hpp"
#include "plinth/media/Sound.hpp"
#include "plinth/system/System.hpp"
#include "plinth/text/Font.hpp"
#include "plinth/utils/ByteArray.hpp"
#include "rt/Error.hpp"
#include "rt/Trace.hpp"
#include "shell/EmbeddedAssets.hpp"

using plinth::AssetType;
namespace fs = std::filesystem;

const rt::ClassInfo& DefaultAssetLibrary::staticClassInfo() {
  static const rt::ClassInfo info(
      "DefaultAssetLibrary", &plinth::AssetLibrary::staticClassInfo(),
      [](const std::vector<rt::Value>&) { return std::make_shared<DefaultAssetLibrary>(); });
  return info;
}

// Every embedded id gets both a class and a kind, so later manifest records for these ids are
// skipped.
DefaultAssetLibrary::DefaultAssetLibrary() {
  for (const EmbeddedAsset& asset : embeddedAssets()) {
    className[asset.id] = asset.classInfo.get();
    type[asset.id] = asset.kind;
  }
}

bool DefaultAssetLibrary::exists(const std::string& id, std::optional<AssetType> requested) {
  auto it = type.find(id);
  if (it == type.end()) return false;
  AssetType recorded = it->second;
  // No requested kind, BINARY, or an exact match succeeds, so every known asset can be read as
  // bytes.
  if (!requested || *requested == AssetType::BINARY || *requested == recorded) return true;
  auto audio = [](AssetType t) { return t == AssetType::SOUND || t == AssetType::MUSIC; };
  // SOUND and MUSIC stand in for each other: a MUSIC id asked for as SOUND exists, but an IMAGE id
  // asked for as FONT does not.
  return audio(*requested) && audio(recorded);
}

namespace {
const rt::ClassInfo* classOf(const DefaultAssetLibrary& library, const std::string& id) {
  auto it = library.className.find(id);
  return it == library.className.end() ? nullptr : it->second;
}
}  // namespace

std::shared_ptr<plinth::display::BitmapData> DefaultAssetLibrary::getBitmapData(const std::string& id) {
  // An embedded class wins over a path; create({}) passes no arguments, so the bitmap takes its
  // size from the PNG.
  if (auto* c = classOf(*this, id)) return rt::cast<plinth::display::BitmapData>(c->create({}));
  auto p = getPath(id);
  return p ? plinth::display::BitmapData::load(*p) : nullptr;
}

std::shared_ptr<plinth::utils::ByteArray> DefaultAssetLibrary::getBytes(const std::string& id) {
  if (auto* c = classOf(*this, id)) return rt::cast<plinth::utils::ByteArray>(c->create({}));
  auto p = getPath(id);
  return p ? plinth::utils::ByteArray::readFile(*p) : nullptr;
}

std::shared_ptr<plinth::text::Font> DefaultAssetLibrary::getFont(const std::string& id) {
  if (auto* c = classOf(*this, id)) {
    plinth::text::Font::registerFont(*c);
    return rt::cast<plinth::text::Font>(c->create({}));
  }
  auto p = getPath(id);
  return p ? plinth::text::Font::create(*p) : nullptr;
}

std::shared_ptr<plinth::media::Sound> DefaultAssetLibrary::getMusic(const std::string& id) {
  if (auto* c = classOf(*this, id)) return rt::cast<plinth::media::Sound>(c->create({}));
  auto p = getPath(id);
  if (!p) return nullptr;
  auto sound = std::make_shared<plinth::media::Sound>();
  // The streaming flag is always set here, whatever kind was recorded; getSound sets it only for
  // ids recorded as MUSIC.
  sound->load(*p, true);
  return sound;
}

std::optional<std::string> DefaultAssetLibrary::getPath(const std::string& id) {
  auto it = path.find(id);
  return it == path.end() ? std::nullopt : std::optional<std::string>(it->second);
}

std::shared_ptr<plinth::media::Sound> DefaultAssetLibrary::getSound(const std::string& id) {
  if (auto* c = classOf(*this, id)) return rt::cast<plinth::media::Sound>(c->create({}));
  auto p = getPath(id);
  if (!p) return nullptr;
  auto it = type.find(id);
  auto sound = std::make_shared<plinth::media::Sound>();
  sound->load(*p, it != type.end() && it->second == AssetType::MUSIC);
  return sound;
}

std::optional<std::string> DefaultAssetLibrary::getText(const std::string& id) {
  auto bytes = getBytes(id);
  if (!bytes) return std::nullopt;
  return bytes->readUTFBytes(bytes->get_length());
}

// Every id, known or not, reports local.
bool DefaultAssetLibrary::isLocal(const std::string&, std::optional<AssetType>) { return true; }

std::vector<std::string> DefaultAssetLibrary::list(std::optional<AssetType> requested) {
  std::vector<std::string> ids;
  for (const auto& [id, kind] : type)
    if (!requested || exists(id, requested)) ids.push_back(id);
  return ids;
}

void DefaultAssetLibrary::loadBitmapData(const std::string& id,
                                         Handler<plinth::display::BitmapData> handler) {
  auto result = getBitmapData(id);
  // The handler runs before this call returns and may receive null.
  handler(result);
}

void DefaultAssetLibrary::loadBytes(const std::string& id, Handler<plinth::utils::ByteArray> handler) {
  auto result = getBytes(id);
  handler(result);
}

void DefaultAssetLibrary::loadFont(const std::string& id, Handler<plinth::text::Font> handler) {
  auto result = getFont(id);
  handler(result);
}

void DefaultAssetLibrary::loadMusic(const std::string& id, Handler<plinth::media::Sound> handler) {
  auto result = getMusic(id);
  handler(result);
}

void DefaultAssetLibrary::loadSound(const std::string& id, Handler<plinth::media::Sound> handler) {
  auto result = getSound(id);
  handler(result);
}

void DefaultAssetLibrary::loadText(const std::string& id, TextHandler handler) {
  loadBytes(id, [handler](std::shared_ptr<plinth::utils::ByteArray> bytes) {
    if (!bytes) return handler(std::nullopt);
    handler(bytes->readUTFBytes(bytes->get_length()));
  });
}

void DefaultAssetLibrary::loadManifest() {
  fs::path folder = plinth::system::System::programFolder();
  // An empty programFolder falls back to the working directory.
  loadManifest(folder.empty() ? fs::current_path() : folder);
}

void DefaultAssetLibrary::loadManifest(const fs::path& folder) {
  try {
    auto bytes = plinth::utils::ByteArray::readFile((folder / "manifest").string());
    if (!bytes) {
      rt::trace("DefaultAssetLibrary.cpp", __LINE__,
                "Warning: Could not load asset manifest (bytes was null)");
      return;
    }
    bytes->set_position(0);
    // An empty file is a silent no-op, while a missing one warns.
    if (bytes->get_length() == 0) return;
    std::string text = bytes->readUTFBytes(bytes->get_length());
    if (text.empty()) return;
    loadManifestRecords(folder, text);
  } catch (const rt::Error& e) {
    rt::trace("DefaultAssetLibrary.cpp", __LINE__,
              "Warning: Could not load asset manifest (" + e.message() + ")");
  } catch (const std::exception& e) {
    rt::trace("DefaultAssetLibrary.cpp", __LINE__,
              std::string("Warning: Could not load asset manifest (") + e.what() + ")");
  }
}

namespace {
const std::string& stringField(const nlohmann::json& record, const char* field) {
  auto it = record.find(field);
  // A missing field and a non-string field fail the same way.
  if (it == record.end() || !it->is_string())
    rt::fail(std::string("Manifest record without a text \"") + field + "\"");
  return it->get_ref<const std::string&>();
}

// The file a manifest path names, or an error when it lies outside the folder
// (absolute paths, "..", and links leading out are all refused).
std::string insideFolder(const fs::path& folder, const std::string& relative) {
  fs::path given(relative);
  // Empty, absolute and drive-qualified paths are refused before the filesystem is consulted.
  if (relative.empty() || given.is_absolute() || given.has_root_name())
    rt::fail("Manifest path outside the program folder: " + relative);
  std::error_code ec;
  fs::path root = fs::weakly_canonical(folder, ec);
  fs::path file = ec ? fs::path() : fs::weakly_canonical(root / given, ec);
  if (ec) rt::fail("Manifest path outside the program folder: " + relative);
  // The canonical root must be a full component-wise prefix of the file, and the file must go at
  // least one component further; with root /a/b, "a/../../c" becomes /a/c and fails the prefix
  // test, while "." becomes /a/b and fails the second test.
  auto [rootEnd, fileAt] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
  if (rootEnd != root.end() || fileAt == file.end())
    rt::fail("Manifest path outside the program folder: " + relative);
  return file.string();
}
}  // namespace

void DefaultAssetLibrary::loadManifestRecords(const fs::path& folder, const std::string& text) {
  // With exceptions disabled, malformed text yields a discarded value instead of throwing.
  auto records = nlohmann::json::parse(text, nullptr, false);
  if (records.is_discarded() || !records.is_array()) rt::fail("The manifest is not a JSON array of records");
  for (const auto& record : records) {
    if (!record.is_object()) rt::fail("Manifest entry that is not a record");
    const std::string& id = stringField(record, "id");
    // The record is skipped before its other fields are checked.
    if (className.count(id)) continue;
    const std::string& file = stringField(record, "path");
    const std::string& kindName = stringField(record, "type");
    auto kind = plinth::assetTypeFromName(kindName);
    if (!kind) rt::fail("Unknown asset type " + kindName);
    // A refused path fails before type is written, so no new entry is left for the id; a repeated
    // id overwrites the earlier path and kind.
    path[id] = insideFolder(folder, file);
    type[id] = *kind;
  }
}
