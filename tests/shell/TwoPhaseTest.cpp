// Classes built in two phases (construct, then start, init or load) can be made
// only through their factories: no constructor is reachable without the key the
// factory holds, so neither `T(...)` nor std::make_shared<T>(...) compiles.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>

#include "corvel/Engine.hpp"
#include "corvel/RenderMode.hpp"
#include "corvel/debug/Console.hpp"
#include "corvel/graphics/Image.hpp"
#include "corvel/graphics/Spritemap.hpp"
#include "corvel/graphics/Text.hpp"
#include "engine/KEngine.hpp"
#include "engine/KImage.hpp"
#include "engine/KText.hpp"
#include "game/DocumentClass.hpp"
#include "game/Main.hpp"
#include "plinth/media/SoundChannel.hpp"
#include "shell/EmbeddedBitmap.hpp"
#include "shell/EmbeddedFont.hpp"
#include "shell/EmbeddedSound.hpp"

namespace {

// Started by Engine::create<T>(...).
static_assert(!std::is_default_constructible_v<corvel::Engine>);
static_assert(!std::is_constructible_v<corvel::Engine, int, int, double, bool, corvel::RenderMode>);
static_assert(!std::is_default_constructible_v<engine::KEngine>);
static_assert(!std::is_constructible_v<engine::KEngine, int, int, std::string>);
static_assert(!std::is_default_constructible_v<Main>);
static_assert(!std::is_constructible_v<Main, int, int, std::string>);
static_assert(!std::is_constructible_v<DocumentClass, int, int, std::string>);

// Initialised by create().
static_assert(!std::is_default_constructible_v<corvel::debug::Console>);

// Run through construct() by create().
static_assert(!std::is_default_constructible_v<corvel::graphics::Image>);
static_assert(!std::is_default_constructible_v<corvel::graphics::Text>);
static_assert(!std::is_default_constructible_v<corvel::graphics::Spritemap>);
static_assert(!std::is_default_constructible_v<engine::KImage>);
static_assert(!std::is_default_constructible_v<engine::KText>);

// Playing once start() returns it.
static_assert(!std::is_default_constructible_v<plinth::media::SoundChannel>);

// Loaded from the embedded data by create().
static_assert(!std::is_constructible_v<EmbeddedFont, const rt::ClassInfo&>);
static_assert(!std::is_constructible_v<EmbeddedSound, const rt::ClassInfo&>);
static_assert(
    !std::is_constructible_v<EmbeddedBitmap, const rt::ClassInfo&, int32_t, int32_t, bool, uint32_t>);

// The keys themselves stay out of reach: their type cannot be named here, and
// a brace pair does not make one.
template <class T>
concept KeyInReach = requires {
  typename T::Key;
};
template <class T>
concept BuiltFromBraces = requires {
  T({});
};
static_assert(!KeyInReach<corvel::Engine> && !KeyInReach<Main>);
static_assert(!KeyInReach<corvel::graphics::Image> && !KeyInReach<engine::KText>);
static_assert(!KeyInReach<corvel::debug::Console>);
static_assert(!KeyInReach<plinth::media::SoundChannel>);
static_assert(!KeyInReach<EmbeddedFont> && !KeyInReach<EmbeddedSound> && !KeyInReach<EmbeddedBitmap>);
static_assert(!BuiltFromBraces<corvel::graphics::Image>);
static_assert(!BuiltFromBraces<corvel::debug::Console>);
static_assert(!BuiltFromBraces<plinth::media::SoundChannel>);

}  // namespace
