#pragma once
// The player's best distance and the number of runs started, kept in the
// local store under "<gameID>-Highscore" and "<gameID>-continues". Used
// through its statics; the play scene constructs it once to set them and
// read the stored best. Values are written as "%.15g" text and read back as
// the integer their leading characters hold.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/KData.hpp"
#include "rt/Object.hpp"
#include "rt/Value.hpp"

namespace managers {

class ScoreHub : public rt::Object {
  RT_CLASS
 public:
  explicit ScoreHub(const std::string& gameID, const std::string& serverParams = "");

  static inline std::string gameID;
  static inline std::string serverParams;
  // The best distance as last read from the store.
  static inline double localHighscore = 0;
  // The parsed answer of the online scoreboard request.
  static inline engine::KData::Json distantHighscores;
  static inline std::string apiURL;
  static void initStatics();

  // Traces "Local data path : " and the application storage directory.
  static void getPath();
  // An empty best resets both entries to "0".
  static double getLocal();
  // Writes only a score strictly above the best.
  static double checkNewScore(double score);
  static void setLocal(double score);
  static void addContinue();
  // None when the entry is empty or holds no number.
  static std::optional<int32_t> getContinues();
  static double initLocal();
  static double initLocalScoreOnly();
  // The online scoreboard request; nothing in the game issues it.
  static void getDistant();
  static void setDistant();

  static std::string highscoreKey() { return gameID + "-Highscore"; }
  static std::string continuesKey() { return gameID + "-continues"; }
};

}  // namespace managers
