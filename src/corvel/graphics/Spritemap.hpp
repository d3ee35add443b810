#pragma once
// An image showing one frame at a time of a sheet of equal frames (numbered
// row by row from the top left), playing named frame sequences. On the
// hardware path the sheet is a tile atlas and a frame is that tile's region;
// on the software path the frame is copied out of the sheet bitmap.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "corvel/TileType.hpp"
#include "corvel/graphics/Animation.hpp"
#include "corvel/graphics/Image.hpp"

namespace corvel::graphics {

namespace atlas {
class TileAtlas;
}

class Spritemap : public Image {
  RT_CLASS
 public:
  static constexpr const char* kNotMultiples =
      "Source image width and height should be multiples of the frame width and height.";
  static constexpr const char* kDuplicateName = "Cannot have multiple animations with the same name";
  static constexpr const char* kNoAnimation = "No animation supplied";

  using Frames = Animation::Frames;
  using Callback = std::function<void()>;

  explicit Spritemap(Key key);
  // A frame width or height of 0 takes the whole sheet's.
  static std::shared_ptr<Spritemap> create(const TileType& source, int32_t frameWidth = 0,
                                           int32_t frameHeight = 0, Callback callback = nullptr);

  bool complete = true;
  Callback callbackFunc;
  double rate = 1;
  bool reverse = false;

  std::shared_ptr<plinth::geom::Rectangle> _rect;
  int32_t _width = 0, _height = 0;
  int32_t _columns = 0, _rows = 0, _frameCount = 0;
  std::map<std::string, std::shared_ptr<Animation>> _anims;
  std::shared_ptr<Animation> _anim;
  int32_t _index = 0;
  int32_t _frame = 0;
  double _timer = 0;
  std::shared_ptr<atlas::TileAtlas> _atlas;

  void update() override;
  void updateBuffer(bool clearBefore = false) override;

  // Entries of the list are turned, in place, into sheet frame numbers.
  virtual std::shared_ptr<Animation> add(const std::string& name, Frames frames, double frameRate = 0,
                                         bool loop = true);
  virtual std::shared_ptr<Animation> play(const std::string& name = "", bool reset = false,
                                          bool reverse = false);
  virtual std::shared_ptr<Animation> playFrames(Frames frames, double frameRate = 0, bool loop = true,
                                                bool reset = false, bool reverse = false);
  virtual std::shared_ptr<Animation> playAnimation(const std::shared_ptr<Animation>& anim, bool reset = false,
                                                   bool reverse = false);
  virtual void restart();
  virtual void stop(bool reset = false);
  virtual int32_t getFrame(int32_t column = 0, int32_t row = 0) const;
  virtual void setFrame(int32_t column = 0, int32_t row = 0);
  virtual void randFrame();
  virtual void setAnimFrame(const std::string& name, int32_t index);
  virtual int32_t get_frame() const { return _frame; }
  virtual int32_t set_frame(int32_t value);
  virtual int32_t get_index() const { return _anim ? _index : 0; }
  virtual int32_t set_index(int32_t value);
  virtual int32_t get_frameCount() const { return _frameCount; }
  virtual int32_t get_columns() const { return _columns; }
  virtual int32_t get_rows() const { return _rows; }
  // "" with no current animation; none while an unnamed one plays.
  virtual std::optional<std::string> get_currentAnim() const;

 protected:
  void construct(const TileType& source, int32_t frameWidth, int32_t frameHeight, Callback callback);

 private:
  // The entry at position i of the current animation, 0 outside its list.
  int32_t frameAt(int32_t i) const;
};

}  // namespace corvel::graphics
