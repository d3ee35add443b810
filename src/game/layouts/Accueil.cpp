/*
 * Runs the main menu over the shared play scene, building the title, About text, full-screen hint
 * and four buttons once, then replaying them on each visit. start names the layout, resets the
 * controls and schedules its steps on the timer list: platforms respawn at 1.5 s, the Start action
 * is installed at 2.5 s, the buttons enter at 3.0 s and the logo at 3.7 s. finish clears every
 * pending timer, sends the interface out and removes the logo 1.5 s later. The About text opens on
 * a backdrop platform. onSubMenu lets the delayed steps of closeCredits skip themselves when the
 * text has been reopened. Style and sound changes refresh through colorise and UIrelabel.
 */
#include "game/layouts/Accueil.hpp"

#include <algorithm>

#include "corvel/CV.hpp"
#include "engine/KLib.hpp"
#include "engine/KTimer.hpp"
#include "engine/Zone.hpp"
#include "game/Main.hpp"
#include "game/entities/Cadre.hpp"
#include "game/entities/Credits.hpp"
#include "game/entities/FullscreenDisplay.hpp"
#include "game/entities/HiScoreDisplay.hpp"
#include "game/entities/LogoTitre.hpp"
#include "game/entities/Platform.hpp"
#include "game/entities/TimeBar.hpp"
#include "game/layouts/Game.hpp"
#include "game/layouts/Global.hpp"
#include "game/managers/InputHub.hpp"
#include "game/managers/Playground.hpp"
#include "game/managers/SoundBank.hpp"
#include "game/prototypes/RectButton.hpp"

namespace layouts {

const rt::ClassInfo& Accueil::staticClassInfo() {
  static const rt::ClassInfo info("layouts.Accueil", &rt::Object::staticClassInfo(), {},
                                  [](rt::ClassInfo& c) {
                                    c.addMember("onSubMenu", rt::fieldMember(&Accueil::onSubMenu));
                                    c.addMember("initiated", rt::fieldMember(&Accueil::initiated));
                                  });
  return info;
}

namespace {

// In the menu, the first 20 platforms respawn shown and any others hidden. The first 5 take the
// reveal colour, and the platform at index 19 serves as the About backdrop.
constexpr int kAccueilPlatforms = 20;
constexpr int kColoredPlatforms = 5;
constexpr int kBackdropPlatform = 19;

std::string styleLabel() { return "Color Mode #" + std::to_string(Main::curStyle); }
// The sound state's text is appended as the button label, so the label follows whatever getState
// reports.
std::string soundLabel() { return "Sounds #" + Main::audio->getState(); }

}  // namespace

Accueil::Accueil(managers::Playground* root) : root(root) { Accueil::UIcreate(); }

void Accueil::UIcreate() {
  logoTitre = std::make_shared<entities::LogoTitre>(root);
  credits = std::make_shared<entities::Credits>(this);
  fullscreendisplay = std::make_shared<entities::FullscreenDisplay>();
  auto* self = this;
  btn1 = std::make_shared<prototypes::RectButton>(root, styleLabel());
  // cliquable returns the button, so the release handler chains onto it.
  btn1->cliquable(false)->on("release", [self] {
    // The style is swapped first, so the label reads the new style number.
    self->root->swapStyle();
    self->btn1->updateText(styleLabel());
  });
  btn2 = std::make_shared<prototypes::RectButton>(root, soundLabel());
  btn2->cliquable(false)->on("release", [self] {
    Main::audio->toggle();
    self->btn2->updateText(soundLabel());
  });
  btn3 = std::make_shared<prototypes::RectButton>(root, "?");
  // The buttons stay clickable while they shrink away after a run has started;
  // the About panel belongs to the menu only.
  btn3->cliquable(false)->on("release", [self] {
    if (self->root->layout == "accueil") self->toggleCredits();
  });
  btn4 = std::make_shared<prototypes::RectButton>(root, "Start Game", std::string("scoreColor"));
  // The button calls whatever onAction holds at release time; before start installs its handler
  // 2.5 s in, that is what the reset left.
  btn4->cliquable(false)->on("release", [self] { self->root->ctrl->onAction(); });
  // Buttons are sized to the display density before resize places them by their width.
  UIredensify();
  resize();
}

void Accueil::start(bool fromIntro) {
  root->layout = "accueil";
  // The mouse is shown only outside arcade cabinet mode.
  if (!Main::arcadeCabMode) engine::KLib::showMouse();
  onSubMenu = false;
  root->ctrl->reset();
  auto* self = this;
  // The handler is installed on the timer list, so a pause delays it along with the other menu
  // steps.
  engine::KTimer::delay(
      [self] {
        self->root->ctrl->onAction = [self] {
          // finish runs first: its clearAll drops the menu's pending delays (buttons at 3.0 s,
          // logo at 3.7 s) before Game::start registers its own.
          self->finish();
          self->root->game->start();
        };
      },
      2.5);
  Main::audio->onAccueil();
  // Coming from the intro the camera is reset at once; from a finished run it glides back over 3
  // s.
  root->resetCam(fromIntro ? 0.0 : 3.0);
  // The countdown bar empties over 1 s and takes the reveal colour for the menu.
  root->timebar->reset(1.0);
  root->timebar->colorise(Main::revealColor);
  engine::KTimer::delay([self] { self->root->global->cadre->finish(); }, 1.0);
  colorise();
  engine::KTimer::delay(
      [self] {
        auto platforms = self->root->plateformes;
        // With 25 platforms, indices 0 to 19 respawn with 1.0 and indices 20 to 24 with 0.0.
        for (size_t i = 0; i < platforms.size(); ++i)
          platforms[i]->respawnAccueil(static_cast<int>(i) < kAccueilPlatforms ? 1.0 : 0.0);
      },
      1.5);
  root->add(logoTitre);
  engine::KTimer::delay([self] { self->logoTitre->start(); }, 3.7);
  engine::KTimer::delay([self] { self->UIstart(); }, 3.0);
}

void Accueil::colorise() {
  auto platforms = root->plateformes;
  for (size_t i = 0; i < platforms.size(); ++i)
    platforms[i]->colorise(static_cast<int>(i) < kColoredPlatforms ? Main::revealColor : Main::platformColor);
  UIcolorise();
}

void Accueil::UIcolorise() {
  logoTitre->colorise();
  for (auto* button : {btn1.get(), btn2.get(), btn3.get(), btn4.get()}) button->colorise();
  credits->colorise();
  fullscreendisplay->colorise();
  // Every style change comes through here, also the style key's during a run.
  UIrelabel();
}

void Accueil::UIrelabel() {
  btn1->updateText(styleLabel());
  btn2->updateText(soundLabel());
}

void Accueil::UIredensify() {
  for (auto* button : {btn1.get(), btn2.get(), btn3.get(), btn4.get()}) button->resize();
}

void Accueil::resize() {
  // Margins use the smaller of scale and density, while gaps between stacked buttons use density
  // alone.
  double m = std::min(Main::scale, Main::density);
  double d = Main::density;
  double W = corvel::CV::width;
  double H = corvel::CV::height;
  // Buttons are 170·d wide below scale 0.8, otherwise 190·d. At d = 1 on a 1280×720 screen, Start
  // sits at x 1040, y 560 and About at x 1040, y 615.
  double w = (Main::scale < 0.8 ? 170 : 190) * d;
  btn1->moveTo(50 * m, 45 * m);
  btn2->moveTo(50 * m, 45 * m + 55 * d);
  btn4->moveTo(W - w - 50 * m, H - 45 * m - 115 * d);
  btn3->moveTo(W - w - 50 * m, H - 45 * m - 60 * d);
  // The full-screen hint is placed in the bottom-left corner, level with the About button.
  fullscreendisplay->resize(50 * m, H - 45 * m - 36 * d);
  logoTitre->resize();
}

void Accueil::UIstart() {
  root->add(logoTitre);
  root->add(fullscreendisplay);
  auto* self = this;
  engine::KTimer::delay(
      [self] {
        self->fullscreendisplay->start();
        self->root->global->hiscore->clearOn();
      },
      1.5);
  // The buttons are added and sent in as style, sound, Start, then About.
  for (const auto& button : {btn1, btn2, btn4, btn3}) {
    root->add(button);
    button->getIn();
  }
  // On any visit after the first, when colours cycle or the game runs as a cabinet, the style
  // swaps 1.6 s after the buttons enter. The first visit only records that the buttons have been
  // shown.
  if (initiated && (Main::cycleColors || Main::arcadeCabMode)) {
    engine::KTimer::delay(
        [self] {
          self->root->swapStyle();
          self->btn1->updateText(styleLabel());
        },
        1.6);
  } else {
    initiated = true;
  }
}

void Accueil::finish() {
  // Every pending timer-list action is dropped, including any still-pending step of closeCredits.
  engine::KTimer::clearAll();
  UIfinish();
  Main::closeSysConsole();
  auto* scene = root;
  auto logo = logoTitre;
  // The logo is captured by value, so it lives until its 1.5 s exit ends and it leaves the scene.
  engine::KTimer::delay([scene, logo] { scene->remove(logo); }, 1.5);
}

void Accueil::UIfinish() {
  logoTitre->finish();
  fullscreendisplay->finish();
  auto* scene = root;
  for (const auto& button : {btn1, btn2, btn4, btn3}) {
    // Each button leaves the scene itself once its exit finishes; the lambda holds its own copy of
    // the pointer.
    button->getOut([scene, button] { scene->remove(button); });
  }
  // This also runs when the About text is not open; it hides the text and sends the backdrop
  // platform back to wandering.
  closeCredits();
  root->global->hiscore->clearOff();
}

void Accueil::openCredits() {
  onSubMenu = true;
  root->add(credits);
  credits->resize();
  // Missing entries in the returned size count as 0, so the backdrop then falls back to its bare
  // 150 by 100 scaled margins.
  std::vector<double> size = credits->start();
  double tw = size.size() > 0 ? size[0] : 0;
  double th = size.size() > 1 ? size[1] : 0;
  if (static_cast<int>(root->plateformes.size()) > kBackdropPlatform) {
    double s = Main::scale;
    auto backdrop = root->plateformes[kBackdropPlatform];
    // The backdrop is centred on the screen and is 150·s wider and 100·s taller than the text: at
    // s = 1, a 400×300 text gets a 550×400 block.
    backdrop->setStatic()->freeSpawn(1, corvel::CV::width / 2.0, corvel::CV::height / 2.0, 150 * s + tw,
                                     100 * s + th, corvel::CV::rand(10), 1.0);
  }
  // The title hides while the About text covers the middle of the screen.
  logoTitre->finish();
}

void Accueil::closeCredits() {
  onSubMenu = false;
  credits->finish();
  auto* self = this;
  // When the About text is opened again before these run, it stays, and the
  // title stays hidden behind it.
  engine::KTimer::delay(
      [self] {
        // Reopened within 1.5 s, the text stays in the scene.
        if (self->onSubMenu) return;
        self->credits->onstage = false;
        self->root->remove(self->credits);
      },
      1.5);
  if (static_cast<int>(root->plateformes.size()) > kBackdropPlatform)
    root->plateformes[kBackdropPlatform]->respawnAccueil(1.0);
  engine::KTimer::delay(
      [self] {
        // The title returns only if the menu is still showing and the About text was not reopened.
        if (self->root->layout == "accueil" && !self->onSubMenu) self->logoTitre->start();
      },
      1.5);
}

void Accueil::toggleCredits() {
  // onstage stays true until the delayed step in closeCredits clears it.
  if (credits->onstage)
    closeCredits();
  else
    openCredits();
}

}  // namespace layouts
