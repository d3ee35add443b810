/*
 * Implements the byte buffer: construction from a vector or a whole file, bounds-checked reads
 * that raise a runtime error past the end, and writes that grow the buffer. Reads and writes share
 * one position.
 */
#include "plinth/utils/ByteArray.hpp"

#include <cstdint>
#include <fstream>
#include <iterator>

#include "rt/Error.hpp"

namespace plinth::utils {

const rt::ClassInfo& ByteArray::staticClassInfo() {
  static const rt::ClassInfo info(
      "plinth.utils.ByteArray", &rt::Object::staticClassInfo(),
      [](const std::vector<rt::Value>&) { return std::make_shared<ByteArray>(); });
  return info;
}

std::shared_ptr<ByteArray> ByteArray::fromBytes(std::vector<uint8_t> bytes) {
  return std::make_shared<ByteArray>(std::move(bytes));
}

std::shared_ptr<ByteArray> ByteArray::readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // Returns null when the file cannot be opened or a read fails; an empty file gives an empty
  // array.
  if (!in) return nullptr;
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return nullptr;
  return fromBytes(std::move(bytes));
}

void ByteArray::set_length(int32_t length) { bytes_.resize(length < 0 ? 0 : static_cast<size_t>(length)); }

int32_t ByteArray::get_bytesAvailable() const {
  int32_t n = get_length() - position_;
  return n < 0 ? 0 : n;
}

void ByteArray::requireAvailable(int32_t count) const {
  // Negative counts also fail, so a read never moves backwards.
  if (count < 0 || count > get_bytesAvailable()) rt::fail("End of the byte array reached");
}

std::string ByteArray::readUTFBytes(int32_t length) {
  requireAvailable(length);
  std::string text(bytes_.begin() + position_, bytes_.begin() + position_ + length);
  position_ += length;
  return text;
}

uint8_t ByteArray::readUnsignedByte() {
  requireAvailable(1);
  return bytes_[position_++];
}

void ByteArray::writeByte(int32_t value) {
  if (position_ == INT32_MAX) rt::fail("Byte array too long");
  // Writing past the end grows the array to position + 1: at position 10 of a 4-byte array, bytes
  // 4 to 9 become zero.
  if (position_ >= get_length()) bytes_.resize(static_cast<size_t>(position_) + 1);
  // Only the low 8 bits are kept, so 0x1FF and -1 both write 0xFF.
  bytes_[position_++] = static_cast<uint8_t>(value & 0xFF);
}

void ByteArray::writeUTFBytes(const std::string& text) {
  for (unsigned char c : text) writeByte(c);
}

}  // namespace plinth::utils
