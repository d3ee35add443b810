#pragma once
// The program's embedded assets: the resource table built from assets/ and
// one asset class per asset, reachable by its class name through the class
// registry. Image classes derive from BitmapData, sound classes (effects and
// music) from Sound, font classes from Font; each class has a static
// "resourceName", set by its static initialiser, naming its bytes in the table.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "plinth/AssetType.hpp"
#include "rt/Object.hpp"

struct EmbeddedAsset {
  std::string id;
  plinth::AssetType kind;  // IMAGE, FONT, MUSIC or SOUND
  std::string className;
  // The class's static "resourceName": empty until the static initialiser runs.
  std::string resourceName;
  std::unique_ptr<rt::ClassInfo> classInfo;
};

// The asset classes in catalogue order.
const std::vector<EmbeddedAsset>& embeddedAssets();

// The resource name an asset class's static initialiser gives it.
std::string embeddedResourceName(plinth::AssetType kind, const std::string& className);

// The asset classes in catalogue order, then DefaultAssetLibrary: the shell's
// classes that stand in the program's class list between the layers' classes
// and the application's class chain.
std::vector<const rt::ClassInfo*> embeddedAssetClasses();

// Start-up, first step: from here on each embedded resource is found by name.
void registerEmbeddedResources();

// Registers the embedded resource table (again), then the asset classes and
// DefaultAssetLibrary in the class registry (classes already registered under
// their name are left as they are). Decodes nothing: assets are built when
// requested. The static initialisers (rt::ClassRegistry::runStaticInitialisers)
// must run before the first asset is built.
void registerEmbeddedAssets();

// A copy of the bytes named by the class's "resourceName"; an error naming the
// resource when the table lacks it.
std::vector<uint8_t> embeddedBytes(const rt::ClassInfo& assetClass);
