/*
 * Shows the main menu's About panel as typed terminal text. The text is composed once, at
 * construction. start types it from scratch, and when typing completes, buildLinks turns chosen
 * lines into click targets. finish does nothing unless the panel is on stage; otherwise it erases
 * the text line by line at speed 3. resize centres the text from its measured size, shifted 25
 * scaled pixels left.
 */
#include "game/entities/Credits.hpp"

#include <memory>
#include <string>
#include <utility>

#include "corvel/CV.hpp"
#include "engine/KLib.hpp"
#include "engine/KText.hpp"
#include "engine/KTimer.hpp"
#include "game/Main.hpp"
#include "game/layouts/Accueil.hpp"

namespace entities {

namespace {

const char* const kMakerSite = "https://brimvex.example.org/";
const char* const kAuthorSite = "https://orlen-k.example.org/";
const char* const kComposerSite = "https://velloth.example.org/";
const char* const kAlbumPage = "https://label.example.org/velloth/album";
const char* const kNorvSite = "https://norv.example.org/";
const char* const kPlinthSite = "https://plinth.example.org/";
const char* const kCorvelSite = "https://corvel.example.org/";

std::string aboutText() {
  return std::string("// ABOUT") + std::string(32, ' ') + "[ X ]\n" +
         "\n"
         "BRIMVEX!\n"
         "[ " +
         kMakerSite +
         " ]\n"
         "\n"
         "Concept, art and development\n"
         "by [ Orlen K. ]\n"
         "\n"
         "Sounds and music by [ Velloth ]\n"
         "Get the [ full album ], it's free !\n"
         "\n"
         "Powered by\n"
         "[ Norv ] [ Plinth ] [ Corvel ]";
}

// The "_blank" target asks for a new browser window or tab.
void open(const char* url) { engine::KLib::getURL(url, "_blank"); }

}  // namespace

const rt::ClassInfo& Credits::staticClassInfo() {
  static const rt::ClassInfo info(
      "entities.Credits", &prototypes::Terminal::staticClassInfo(), {},
      [](rt::ClassInfo& c) { c.addMember("onstage", rt::fieldMember(&Credits::onstage)); });
  return info;
}

Credits::Credits(layouts::Accueil* accueil)
    : Terminal(0, 0, 16, 0xFFFFFF), txt(aboutText()), accueil(accueil) {
  terminal->smooth = false;
  followCamera = true;
}

void Credits::buildLinks() {
  double width = terminal->textWidth;
  auto* menu = accueil;
  // The close action captures the menu pointer, not this, and waits 0.1 s before asking the menu
  // to close the panel.
  const std::pair<int32_t, rt::Fn<void()>> links[] = {
      {0, [menu] { engine::KTimer::delay([menu] { menu->closeCredits(); }, 0.1); }},
      {3, [] { open(kMakerSite); }},
      {6, [] { open(kAuthorSite); }},
      {8, [] { open(kComposerSite); }},
      {9, [] { open(kAlbumPage); }},
      {12,
       [] {
         open(kNorvSite);
         open(kPlinthSite);
         open(kCorvelSite);
       }},
  };
  // Each link spans the whole text width, measured once before the loop.
  for (const auto& [line, action] : links) linkLine(line, action, nullptr, nullptr, width);
}

// Width and height are read right after setText and before clearAll empties the display, so they
// measure the full text. They are then multiplied by the same factor resize uses.
std::vector<double> Credits::start() {
  onstage = true;
  stopAll();
  removeLinks();
  setText(txt);
  double tw = terminal->textWidth;
  double th = terminal->textHeight;
  resize();
  clearAll();
  setSpeed(1);
  typeText(txt, 0, [this] { buildLinks(); });
  // Example: a 300 × 200 text with density 1 and minedScale 1.2 returns 360 × 240.
  double factor = Main::density * Main::minedScale;
  return {tw * factor, th * factor};
}

void Credits::finish() {
  // A second finish, or one before any start, does nothing.
  if (!onstage) return;
  onstage = false;
  stopAll();
  removeLinks();
  setSpeed(3);
  clearAllByLine();
}

void Credits::resize() {
  terminal->set_scale(Main::minedScale);
  double factor = Main::minedScale * Main::density;
  // Example: window 1200 wide, text 400 wide, factor 1 and scale 1 give x = (1200 − 400) / 2 − 25
  // = 375.
  moveTo((corvel::CV::width - terminal->textWidth * factor) / 2 - 25 * Main::scale,
         (corvel::CV::height - terminal->textHeight * factor) / 2);
}

void Credits::colorise() { terminal->set_color(Main::randColorIf(Main::bkgColor)); }

}  // namespace entities
