#pragma once
// What an atlas accepts as its source: an asset id (the pooled atlas data of
// that id, made on first use), a bitmap (a new atlas data with a generated
// name) or an atlas data. Converts implicitly at the call site.
#include <memory>
#include <string>

namespace plinth::display {
class BitmapData;
}

namespace corvel::graphics::atlas {

class AtlasData;

class AtlasDataType {
 public:
  AtlasDataType(const std::string& name) : AtlasDataType(fromString(name)) {}
  AtlasDataType(const char* name) : AtlasDataType(fromString(name)) {}
  AtlasDataType(const std::shared_ptr<plinth::display::BitmapData>& bitmap)
      : AtlasDataType(fromBitmapData(bitmap)) {}
  AtlasDataType(const std::shared_ptr<AtlasData>& data) : data_(data) {}

  static AtlasDataType _new(std::shared_ptr<AtlasData> data) { return AtlasDataType(std::move(data)); }
  static std::shared_ptr<AtlasData> toAtlasData(const AtlasDataType& value) { return value.data_; }
  static AtlasDataType fromString(const std::string& name);
  static AtlasDataType fromBitmapData(const std::shared_ptr<plinth::display::BitmapData>& bitmap);
  static AtlasDataType fromAtlasData(std::shared_ptr<AtlasData> data) {
    return AtlasDataType(std::move(data));
  }

  // The atlas data held; none when an asset id named no image.
  const std::shared_ptr<AtlasData>& data() const { return data_; }

 private:
  std::shared_ptr<AtlasData> data_;
};

}  // namespace corvel::graphics::atlas
