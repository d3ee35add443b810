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

std::optional<int32_t> readInt(const std::string& text) {
  int32_t value = 0;
  if (!rt::parseInt(text, value)) return std::nullopt;
  return value;
}

void write(const std::string& key, double value) { engine::KData::setLocal(key, rt::formatReal(value)); }

// When another instance of the game saved the store since this one last
// read or saved it, the saved values follow what they mean, not which save
// came last. A value this instance lowered itself (a reset) is kept.
bool lowered(const std::optional<std::string>& lastSaved, const std::string& mine) {
  return lastSaved && readInt(mine).value_or(0) < readInt(*lastSaved).value_or(0);
}

// The best never goes down: the higher of the file's and this instance's.
std::string higherBest(const std::string& inFile, const std::optional<std::string>& lastSaved,
                       const std::string& mine) {
  if (lowered(lastSaved, mine)) return mine;
  auto stored = readInt(inFile);
  return stored && *stored > readInt(mine).value_or(0) ? inFile : mine;
}

// Runs add up: the file's count plus the runs this instance started since it
// last read or saved the store.
std::string summedRuns(const std::string& inFile, const std::optional<std::string>& lastSaved,
                       const std::string& mine) {
  if (lowered(lastSaved, mine)) return mine;
  // In reals: counts near the 32-bit limit must not wrap.
  double added = double(readInt(mine).value_or(0)) - (lastSaved ? readInt(*lastSaved).value_or(0) : 0);
  return rt::formatReal(readInt(inFile).value_or(0) + added);
}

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

void ScoreHub::initStatics() {
  gameID.clear();
  serverParams.clear();
  localHighscore = 0;
  distantHighscores = engine::KData::Json();
  apiURL = kApiURL;
}

ScoreHub::ScoreHub(const std::string& gameID, const std::string& serverParams) {
  getPath();
  ScoreHub::gameID = gameID;
  ScoreHub::serverParams = serverParams;
  engine::KData::setLocalRule(highscoreKey(), higherBest);
  engine::KData::setLocalRule(continuesKey(), summedRuns);
  getLocal();
}

void ScoreHub::getPath() {
  rt::trace("ScoreHub", 58, "Local data path : " + plinth::net::SharedObject::storageRoot().string());
}

double ScoreHub::getLocal() {
  std::string text = engine::KData::getLocal(highscoreKey(), "");
  if (text.empty()) {
    localHighscore = 0;
    initLocal();
    return localHighscore;
  }
  localHighscore = readInt(text).value_or(0);
  return localHighscore;
}

double ScoreHub::checkNewScore(double score) {
  if (score > localHighscore) write(highscoreKey(), score);
  return getLocal();
}

void ScoreHub::setLocal(double score) { write(highscoreKey(), score); }

void ScoreHub::addContinue() {
  int32_t runs = readInt(engine::KData::getLocal(continuesKey(), "")).value_or(0);
  write(continuesKey(), static_cast<double>(runs) + 1);
}

std::optional<int32_t> ScoreHub::getContinues() {
  return readInt(engine::KData::getLocal(continuesKey(), ""));
}

double ScoreHub::initLocal() {
  engine::KData::setLocal(highscoreKey(), "0");
  engine::KData::setLocal(continuesKey(), "0");
  return getLocal();
}

double ScoreHub::initLocalScoreOnly() {
  engine::KData::setLocal(highscoreKey(), "0");
  return getLocal();
}

void ScoreHub::getDistant() {
  std::string url = apiURL + "scoreboard/api.php" + "?gameid=" + gameID + serverParams;
  engine::KData::get(
      url,
      [](const std::string& answer) {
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
