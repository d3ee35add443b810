#pragma once
// A growable byte buffer with a read/write position.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "rt/Object.hpp"

namespace plinth::utils {

class ByteArray : public rt::Object {
  RT_CLASS
 public:
  ByteArray() = default;
  explicit ByteArray(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}

  // A byte array over the given buffer, at position 0, as long as the buffer.
  static std::shared_ptr<ByteArray> fromBytes(std::vector<uint8_t> bytes);
  // The whole content of a file, or none when it cannot be read.
  static std::shared_ptr<ByteArray> readFile(const std::string& path);

  int32_t get_length() const { return static_cast<int32_t>(bytes_.size()); }
  // Truncates or pads with zeros; the position stays where it is.
  void set_length(int32_t length);
  int32_t get_position() const { return position_; }
  void set_position(int32_t position) { position_ = position < 0 ? 0 : position; }
  int32_t get_bytesAvailable() const;

  // Reads `length` bytes from the position as UTF-8 text and moves past them.
  std::string readUTFBytes(int32_t length);
  uint8_t readUnsignedByte();
  // Writes at the position, growing the array as needed.
  void writeByte(int32_t value);
  void writeUTFBytes(const std::string& text);

  const std::vector<uint8_t>& bytes() const { return bytes_; }
  std::vector<uint8_t>& bytes() { return bytes_; }

 private:
  void requireAvailable(int32_t count) const;

  std::vector<uint8_t> bytes_;
  int32_t position_ = 0;
};

}  // namespace plinth::utils
