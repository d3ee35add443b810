/*
 * Checks the order in which the program registers its classes. Static initialisers run in the
 * reverse of registration, so every class must appear before all of its registered bases, with the
 * shell's ApplicationMain class last. Other checks cover the shell's named statics, the run of
 * debug-console classes before Tween, and a complete fixed order. Each test clears the global
 * registry before and after, so that only this call's registrations are seen.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "rt/Object.hpp"
#include "rt/Resource.hpp"
#include "shell/ApplicationMain.hpp"

// Static initialisers run in the reverse of registration, so each class must be
// registered before every one of its bases: then bases are initialised first.
TEST(ClassList, EveryClassStandsBeforeItsBasesAndTheShellIsLast) {
  rt::ClassRegistry::clear();
  shell::registerClasses();
  const auto& list = rt::ClassRegistry::all();
  ASSERT_FALSE(list.empty());
  EXPECT_EQ(list.back()->name(), "ApplicationMain");
  for (size_t i = 0; i < list.size(); ++i)
    for (const rt::ClassInfo* base = list[i]->base(); base; base = base->base()) {
      auto at = std::find(list.begin(), list.end(), base);
      if (at != list.end()) {
        // The iterator difference is signed, so i is cast to match.
        EXPECT_GT(at - list.begin(), static_cast<long>(i)) << list[i]->name() << " / " << base->name();
      }
    }
  // Spot checks that some specific classes are found by name.
  for (const char* name :
       {"com.corvel.CV", "com.corvel.Engine", "Main", "DefaultAssetLibrary", "__ASSET__graphics_player_png"})
    EXPECT_NE(rt::ClassRegistry::find(name), nullptr) << name;
  rt::ClassRegistry::clear();
}

TEST(ClassList, RegistersTheResourceTableAndTheShellsStaticsByName) {
  rt::ClassRegistry::clear();
  // The resource table is registered with a null argument, and it must provide 28 resource names.
  rt::registerResources(nullptr);
  shell::registerClasses();
  EXPECT_EQ(rt::resourceNames().size(), 28u);
  const rt::ClassInfo* shell = rt::ClassRegistry::find("ApplicationMain");
  ASSERT_NE(shell, nullptr);
  // Statics are listed in the order they were registered. No initialiser has run yet, so the
  // sprite statics read as null and the size statics as 0.
  EXPECT_EQ(shell->staticNames(),
            (std::vector<std::string>{"barA", "barB", "container", "forceWidth", "forceHeight"}));
  for (const char* sprite : {"barA", "barB", "container"}) EXPECT_TRUE(shell->getStatic(sprite).isNull());
  EXPECT_EQ(shell->getStatic("forceWidth"), rt::Value(int32_t{0}));
  EXPECT_EQ(shell->getStatic("forceHeight"), rt::Value(int32_t{0}));
  rt::ClassRegistry::clear();
}

TEST(ClassList, TheConsoleClassesStandTogetherBeforeTween) {
  rt::ClassRegistry::clear();
  shell::registerClasses();
  const auto& list = rt::ClassRegistry::all();
  std::vector<std::string> names;
  for (const rt::ClassInfo* c : list) names.push_back(c->name());
  auto at = std::find(names.begin(), names.end(), "com.corvel.debug.LayerList");
  ASSERT_NE(at, names.end());
  // The seven names starting at LayerList must follow one another in exactly this order, ending
  // with Tween.
  EXPECT_EQ(std::vector<std::string>(at, at + 7),
            (std::vector<std::string>{"com.corvel.debug.LayerList", "com.corvel.debug.LayerLabel",
                                      "com.corvel.debug.MaskLabel", "com.corvel.debug.VisibleLabel",
                                      "com.corvel.debug.Console", "com.corvel.debug.TraceCapture",
                                      "com.corvel.Tween"}));
  rt::ClassRegistry::clear();
}

// The fixed list, built from the layers' own lists: the game's classes, the
// engine's, the framework's, the asset classes, the application's class chain
// from its top, and the shell last.
TEST(ClassList, TheLayersListsMakeTheProgramsOneOrder) {
  // Any added, removed or reordered registration fails this test. Changing registerClasses means
  // updating this list, while the first test still requires each class to come before its bases.
  const std::vector<std::string> expected = {
      "prototypes.TerminalAction",
      "prototypes.RectButton",
      "managers.SoundBank",
      "managers.ScoreHub",
      "managers.Playground",
      "managers.InputHub",
      "layouts.Intro",
      "layouts.Global",
      "layouts.GameOver",
      "layouts.Game",
      "layouts.Accueil",
      "entities.TimeBar",
      "entities.SysConsole",
      "entities.Player",
      "entities.PlatformDyingDisplay",
      "entities.Platform",
      "entities.NewHiscoreAlert",
      "entities.LogoTitre",
      "entities.LogoIntro",
      "entities.HiScoreDisplay",
      "entities.HUD",
      "entities.FullscreenDisplay",
      "entities.DblJumpDisplay",
      "entities.Credits",
      "prototypes.Terminal",
      "entities.Cadre",
      "entities.Bkg",
      "prototypes.ColoredEntity",
      "engine.KVirtualPad",
      "engine.KTimer",
      "engine.KText",
      "engine.KSound",
      "engine.KScene",
      "engine.KPVector",
      "engine.KP5",
      "engine.KLib",
      "engine.KInput",
      "engine.KImage",
      "engine.KCollisionData",
      "engine.SatCircle",
      "engine.SatPolygon",
      "engine.KSatCollider",
      "engine.Zone",
      "engine.KEntity",
      "engine.KData",
      "com.corvel.utils.Touch",
      "com.corvel.utils.Key",
      "com.corvel.utils.Joystick",
      "com.corvel.utils.Input",
      "com.corvel.utils.ModlibInfo",
      "com.corvel.utils.ModlibInfoBuilder",
      "com.corvel.utils.Gesture",
      "com.corvel.utils.GestureType",
      "com.corvel.utils.Ease",
      "com.corvel.utils.Draw",
      "com.corvel.utils.Data",
      "com.corvel.tweens.misc.VarTween",
      "com.corvel.tweens.misc.MultiVarTween",
      "com.corvel.tweens.misc.ColorTween",
      "com.corvel.tweens.misc.Alarm",
      "com.corvel.tweens.TweenEvent",
      "com.corvel.math.Vector",
      "com.corvel.masks.SlopedGrid",
      "com.corvel.masks.TileType",
      "com.corvel.masks.Polygon",
      "com.corvel.math.Projection",
      "com.corvel.masks.Pixelmask",
      "com.corvel.masks.Grid",
      "com.corvel.masks.Circle",
      "com.corvel.graphics.atlas.TileAtlas",
      "com.corvel.graphics.atlas.TextureAtlas",
      "com.corvel.graphics.atlas.AtlasRegion",
      "com.corvel.graphics.atlas.AtlasData",
      "com.corvel.graphics.atlas.Atlas",
      "com.corvel.graphics.Text",
      "com.corvel.graphics.Spritemap",
      "com.corvel.graphics.Image",
      "com.corvel.graphics.Graphiclist",
      "com.corvel.graphics.Animation",
      "com.corvel.debug.LayerList",
      "com.corvel.debug.LayerLabel",
      "com.corvel.debug.MaskLabel",
      "com.corvel.debug.VisibleLabel",
      "com.corvel.debug.Console",
      "com.corvel.debug.TraceCapture",
      "com.corvel.Tween",
      "com.corvel.Sfx",
      "com.corvel.Screen",
      "com.corvel.Scene",
      "com.corvel.Graphic",
      "com.corvel.Entity",
      "com.corvel.CV",
      "com.corvel.masks.Masklist",
      "com.corvel.masks.Hitbox",
      "com.corvel.Mask",
      "com.corvel.Tweener",
      "__ASSET__graphics_debug_console_debug_png",
      "__ASSET__graphics_debug_console_hidden_png",
      "__ASSET__graphics_debug_console_logo_png",
      "__ASSET__graphics_debug_console_output_png",
      "__ASSET__graphics_debug_console_pause_png",
      "__ASSET__graphics_debug_console_play_png",
      "__ASSET__graphics_debug_console_step_png",
      "__ASSET__graphics_debug_console_visible_png",
      "__ASSET__graphics_preloader_corvel_png",
      "__ASSET__font_04b_03___ttf",
      "__ASSET__font_04b_03___ttf_png",
      "__ASSET__audio_ambiance_in_part2_ogg",
      "__ASSET__audio_ambiance_propylenev2_minimod_ogg",
      "__ASSET__audio_piou4b_down_wav",
      "__ASSET__audio_piou6_bas1_wav",
      "__ASSET__audio_piou6_haut1_wav",
      "__ASSET__audio_piou6_propre_yeaaaah_wav",
      "__ASSET__audio_the_end_wav",
      "__ASSET__audio_wave_down_after_badam1_wav",
      "__ASSET__audio_wave_down_after_piou5_wav",
      "__ASSET__audio_wave_down_wav",
      "__ASSET__audio_wave_up_wav",
      "__ASSET__graphics_gamelogo1_png",
      "__ASSET__graphics_gamelogo2_png",
      "__ASSET__graphics_logo_intro1_png",
      "__ASSET__graphics_logo_intro2_png",
      "__ASSET__graphics_player_png",
      "__ASSET__font_uni0553_webfont_ttf",
      "DefaultAssetLibrary",
      "DocumentClass",
      "Main",
      "engine.KEngine",
      "com.corvel.Engine",
      "ApplicationMain",
  };
  rt::ClassRegistry::clear();
  shell::registerClasses();
  std::vector<std::string> names;
  for (const rt::ClassInfo* c : rt::ClassRegistry::all()) names.push_back(c->name());
  // Comparing whole vectors prints both lists on a mismatch, which shows where the order diverges.
  EXPECT_EQ(names, expected);
  rt::ClassRegistry::clear();
}
