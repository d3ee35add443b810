/*
 * Keeps the best distance and the run count in the local store as text under keys built from the
 * game ID. The constructor sets the ID and server parameters, sets the merge rules for the two
 * keys and loads the best. All later calls go through the statics. getDistant() asks a remote
 * scoreboard and stores its parsed answer.
 */
#include "game/managers/ScoreHub.hpp"

#include "engine/KData.hpp"
#include "game/Main.hpp"
#include "plinth/net/SharedObject.hpp"
#include "rt/Error.hpp"
#include "rt/Int32.hpp"
#include "rt/Trace.hpp"

namespace managers {

namespace {

// The service is never asked: the game issues no scoreboard request.
constexpr const char* kApiURL = "https://scores.brimvex.invalid/";

// Returns none when the text holds no number, so callers choose their own fallback.
std::optional<int32_t> readInt(const std::string& text) {
  int32_t value = 0;
  if (!rt::parseInt(text, value)) return std::nullopt;
  return value;
}

// Every value is stored as formatted text, not as a number.
void write(const std::string& key, double value) { engine::KData::setLocal(key, rt::formatReal(value)); }

}  // namespace

const rt::ClassInfo& ScoreHub::staticClassInfo() {
  static const rt::ClassInfo info("managers.ScoreHub", &rt::Object::staticClassInfo(), {},
                                  [](rt::ClassInfo& c) {
                                    c.addStatic(
                                        "localHighscore", [] { return rt::Value(localHighscore); },
                                        [](const rt::Value& v) { localHighscore = v.toReal(); });
                                    c.initStatics = &ScoreHub::initStatics;
                                  });
  return info;
}

// Returns each static to its empty default and points the scoreboard address back at the built-in
// constant.
void ScoreHub::initStatics() {
  gameID.clear();
  serverParams.clear();
  localHighscore = 0;
  distantHighscores = engine::KData::Json();
  apiURL = kApiURL;
}

ScoreHub::ScoreHub(const std::string& gameID, const std::string& serverParams) {
  // Only traces the storage directory; it sets nothing.
  getPath();
  ScoreHub::gameID = gameID;
  ScoreHub::serverParams = serverParams;
  // Another instance of the game may save the store meanwhile: a best this
  // one raised never lowers the saved one, and the runs of both add up.
  engine::KData::setLocalMerge(highscoreKey(), engine::KData::Merge::HIGHER);
  engine::KData::setLocalMerge(continuesKey(), engine::KData::Merge::ADDED);
  getLocal();
}

void ScoreHub::getPath() {
  rt::trace("ScoreHub", 58, "Local data path : " + plinth::net::SharedObject::storageRoot().string());
}

double ScoreHub::getLocal() {
  std::string text = engine::KData::getLocal(highscoreKey(), "");
  // A missing best counts as a fresh store: both keys are written as "0", and the best is read
  // back as 0.
  if (text.empty()) {
    localHighscore = 0;
    initLocal();
    return localHighscore;
  }
  // Text that holds no number gives 0 but is left in the store. "1234" gives 1234.
  localHighscore = readInt(text).value_or(0);
  return localHighscore;
}

double ScoreHub::checkNewScore(double score) {
  // The best is written only for a strictly higher score, and the best is then re-read from the
  // store. With a best of 900, a score of 1234 stores "1234" and returns 1234, while a score of
  // 900 writes nothing.
  if (score > localHighscore) write(highscoreKey(), score);
  return getLocal();
}

void ScoreHub::setLocal(double score) { write(highscoreKey(), score); }

void ScoreHub::addContinue() {
  // A missing or non-numeric count starts from 0, so the first run stores 1.
  int32_t runs = readInt(engine::KData::getLocal(continuesKey(), "")).value_or(0);
  write(continuesKey(), static_cast<double>(runs) + 1);
}

std::optional<int32_t> ScoreHub::getContinues() {
  return readInt(engine::KData::getLocal(continuesKey(), ""));
}

double ScoreHub::initLocal() {
  // Resets the run count as well as the best; initLocalScoreOnly below resets only the best.
  engine::KData::setLocal(highscoreKey(), "0");
  engine::KData::setLocal(continuesKey(), "0");
  return getLocal();
}

double ScoreHub::initLocalScoreOnly() {
  engine::KData::setLocal(highscoreKey(), "0");
  return getLocal();
}

void ScoreHub::getDistant() {
  // serverParams is appended as it stands, so it must carry its own separator, as the "&limit=10"
  // passed by the play scene does.
  std::string url = apiURL + "scoreboard/api.php" + "?gameid=" + gameID + serverParams;
  engine::KData::get(
      url,
      [](const std::string& answer) {
        // Any answer, including "error", marks the game as connected; only the failure callback
        // clears the flag.
        Main::connected = true;
        if (answer == "error") return;
        // An answer that is not JSON leaves the table as it was.
        try {
          distantHighscores = engine::KData::StringToJson(answer);
        } catch (const rt::Error&) {
        }
      },
      [] { Main::connected = false; });
}

void ScoreHub::setDistant() {}

}  // namespace managers
