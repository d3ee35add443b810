#pragma once
// The kinds of assets a library can hold.
#include <optional>
#include <string>

namespace plinth {

enum class AssetType { BINARY, FONT, IMAGE, MOVIE_CLIP, MUSIC, SOUND, TEMPLATE, TEXT };

// The kind's name, as a manifest writes it ("IMAGE").
std::string assetTypeName(AssetType type);
// The kind of a name; none for a name that is no kind (case-sensitive).
std::optional<AssetType> assetTypeFromName(const std::string& name);

}  // namespace plinth
