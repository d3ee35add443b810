/*
 * Builds one run-time class per embedded asset from the fixed kRows table, each deriving from
 * BitmapData, Font or Sound by kind and creating instances through EmbeddedBitmap, EmbeddedFont or
 * EmbeddedSound. The entries live in a function-local static vector made on first use, and each
 * class's factory and resourceName accessors capture a pointer to their own entry. A class's
 * static initialiser sets resourceName from its kind and class name, and embeddedBytes later uses
 * that name to fetch the bytes from the table registered by registerEmbeddedResources.
 */
#include "shell/EmbeddedAssets.hpp"

#include "plinth/display/BitmapData.hpp"
#include "plinth/media/Sound.hpp"
#include "plinth/text/Font.hpp"
#include "rt/Error.hpp"
#include "rt/Resource.hpp"
#include "shell/DefaultAssetLibrary.hpp"
#include "shell/EmbeddedBitmap.hpp"
#include "shell/EmbeddedFont.hpp"
#include "shell/EmbeddedSound.hpp"

// Generated at build time from assets/ (cmake/EmbedResources.cmake).
const rt::Resource* brimvexEmbeddedResources();

namespace {
using plinth::AssetType;

struct Row {
  const char* id;
  AssetType kind;
  const char* className;
};

// Row order is catalogue order: embeddedAssets and embeddedAssetClasses return the classes in it.
constexpr Row kRows[] = {
    {"graphics/debug/console_debug.png", AssetType::IMAGE, "__ASSET__graphics_debug_console_debug_png"},
    {"graphics/debug/console_hidden.png", AssetType::IMAGE, "__ASSET__graphics_debug_console_hidden_png"},
    {"graphics/debug/console_logo.png", AssetType::IMAGE, "__ASSET__graphics_debug_console_logo_png"},
    {"graphics/debug/console_output.png", AssetType::IMAGE, "__ASSET__graphics_debug_console_output_png"},
    {"graphics/debug/console_pause.png", AssetType::IMAGE, "__ASSET__graphics_debug_console_pause_png"},
    {"graphics/debug/console_play.png", AssetType::IMAGE, "__ASSET__graphics_debug_console_play_png"},
    {"graphics/debug/console_step.png", AssetType::IMAGE, "__ASSET__graphics_debug_console_step_png"},
    {"graphics/debug/console_visible.png", AssetType::IMAGE, "__ASSET__graphics_debug_console_visible_png"},
    {"graphics/preloader/corvel.png", AssetType::IMAGE, "__ASSET__graphics_preloader_corvel_png"},
    {"font/04B_03__.ttf", AssetType::FONT, "__ASSET__font_04b_03___ttf"},
    {"font/04B_03__.ttf.png", AssetType::IMAGE, "__ASSET__font_04b_03___ttf_png"},
    {"audio/ambiance-IN-part2.ogg", AssetType::MUSIC, "__ASSET__audio_ambiance_in_part2_ogg"},
    {"audio/ambiance-PropyleneV2-minimod.ogg", AssetType::MUSIC,
     "__ASSET__audio_ambiance_propylenev2_minimod_ogg"},
    {"audio/piou4b-down.wav", AssetType::SOUND, "__ASSET__audio_piou4b_down_wav"},
    {"audio/piou6-bas1.wav", AssetType::SOUND, "__ASSET__audio_piou6_bas1_wav"},
    {"audio/piou6-haut1.wav", AssetType::SOUND, "__ASSET__audio_piou6_haut1_wav"},
    {"audio/piou6-propre-yeaaaah.wav", AssetType::SOUND, "__ASSET__audio_piou6_propre_yeaaaah_wav"},
    {"audio/the-end.wav", AssetType::SOUND, "__ASSET__audio_the_end_wav"},
    {"audio/wave-down-after-badam1.wav", AssetType::SOUND, "__ASSET__audio_wave_down_after_badam1_wav"},
    {"audio/wave-down-after-piou5.wav", AssetType::SOUND, "__ASSET__audio_wave_down_after_piou5_wav"},
    {"audio/wave-down.wav", AssetType::SOUND, "__ASSET__audio_wave_down_wav"},
    {"audio/wave-up.wav", AssetType::SOUND, "__ASSET__audio_wave_up_wav"},
    {"graphics/gameLogo1.png", AssetType::IMAGE, "__ASSET__graphics_gamelogo1_png"},
    {"graphics/gameLogo2.png", AssetType::IMAGE, "__ASSET__graphics_gamelogo2_png"},
    {"graphics/logo-intro1.png", AssetType::IMAGE, "__ASSET__graphics_logo_intro1_png"},
    {"graphics/logo-intro2.png", AssetType::IMAGE, "__ASSET__graphics_logo_intro2_png"},
    {"graphics/player.png", AssetType::IMAGE, "__ASSET__graphics_player_png"},
    {"font/uni0553-webfont.ttf", AssetType::FONT, "__ASSET__font_uni0553_webfont_ttf"},
};

const rt::ClassInfo& baseOf(AssetType kind) {
  switch (kind) {
    case AssetType::IMAGE:
      return plinth::display::BitmapData::staticClassInfo();
    case AssetType::FONT:
      return plinth::text::Font::staticClassInfo();
    // MUSIC, SOUND and any other kind derive from Sound.
    default:
      return plinth::media::Sound::staticClassInfo();
  }
}

// The lambdas capture the entry rather than its class, because classInfo is assigned only after
// factoryOf returns and is read at call time.
rt::ClassInfo::Factory factoryOf(const EmbeddedAsset* entry) {
  switch (entry->kind) {
    case AssetType::IMAGE:
      return [entry](const std::vector<rt::Value>& args) {
        return EmbeddedBitmap::create(*entry->classInfo, args);
      };
    case AssetType::FONT:
      return [entry](const std::vector<rt::Value>& args) {
        return EmbeddedFont::create(*entry->classInfo, args);
      };
    default:
      return [entry](const std::vector<rt::Value>& args) {
        return EmbeddedSound::create(*entry->classInfo, args);
      };
  }
}

void makeClass(EmbeddedAsset& entry, const Row& row) {
  entry.id = row.id;
  entry.kind = row.kind;
  entry.className = row.className;
  EmbeddedAsset* e = &entry;
  entry.classInfo = std::make_unique<rt::ClassInfo>(entry.className, &baseOf(entry.kind), factoryOf(e));
  entry.classInfo->addStatic(
      "resourceName", [e] { return e->resourceName.empty() ? rt::Value() : rt::Value(e->resourceName); },
      [e](const rt::Value& v) { e->resourceName = v.isNull() ? "" : v.str(); });
  // For example, IMAGE with class __ASSET__graphics_player_png gets
  // "__ASSET__:bitmap___ASSET__graphics_player_png".
  entry.classInfo->initStatics = [e] { e->resourceName = embeddedResourceName(e->kind, e->className); };
}

// Each class points at its own entry, so the entries are made in place and never move.
std::vector<EmbeddedAsset>& assets() {
  // Sized once from kRows and never resized, so the captured entry pointers stay valid.
  static std::vector<EmbeddedAsset> list(std::size(kRows));
  // The lambda runs once, on the first call, under the language's initialisation of local statics.
  static const bool made = [] {
    for (size_t i = 0; i < list.size(); ++i) makeClass(list[i], kRows[i]);
    return true;
  }();
  (void)made;
  return list;
}
}  // namespace

const std::vector<EmbeddedAsset>& embeddedAssets() { return assets(); }

std::string embeddedResourceName(AssetType kind, const std::string& className) {
  switch (kind) {
    case AssetType::IMAGE:
      return "__ASSET__:bitmap_" + className;
    case AssetType::FONT:
      return "PLINTH_font_" + className;
    default:
      return "__ASSET__:sound_" + className;
  }
}

void registerEmbeddedResources() { rt::registerResources(brimvexEmbeddedResources()); }

std::vector<const rt::ClassInfo*> embeddedAssetClasses() {
  std::vector<const rt::ClassInfo*> classes;
  for (const EmbeddedAsset& a : assets()) classes.push_back(a.classInfo.get());
  classes.push_back(&DefaultAssetLibrary::staticClassInfo());
  return classes;
}

void registerEmbeddedAssets() {
  registerEmbeddedResources();
  // The name lookup lets a repeated call skip classes already present.
  for (const rt::ClassInfo* c : embeddedAssetClasses())
    if (!rt::ClassRegistry::find(c->name())) rt::ClassRegistry::add(*c);
}

std::vector<uint8_t> embeddedBytes(const rt::ClassInfo& assetClass) {
  rt::Value name = assetClass.getStatic("resourceName");
  // Null here means the initialiser has not run, since the getter maps an empty name to null.
  if (name.isNull())
    rt::fail("Asset class " + assetClass.name() + " has no resourceName: its static initialiser has not run");
  auto bytes = rt::getResource(name.str());
  if (!bytes) rt::fail("Missing embedded resource \"" + name.str() + "\" for class " + assetClass.name());
  return std::move(*bytes);
}
