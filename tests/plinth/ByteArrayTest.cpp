/*
 * Checks ByteArray reading, writing and file loading: a read that would run past the end raises
 * rt::Error without moving the position, and writes overwrite or extend the array at the current
 * position.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "plinth/utils/ByteArray.hpp"
#include "rt/Error.hpp"

using plinth::utils::ByteArray;

TEST(ByteArrayTest, FromBytesStartsAtZeroOverTheWholeBuffer) {
  auto b = ByteArray::fromBytes({'h', 'i', '!'});
  EXPECT_EQ(b->get_position(), 0);
  EXPECT_EQ(b->get_length(), 3);
  EXPECT_EQ(b->readUTFBytes(b->get_length()), "hi!");
  EXPECT_EQ(b->get_bytesAvailable(), 0);
}

TEST(ByteArrayTest, ReadingPastTheEndRaises) {
  auto b = ByteArray::fromBytes({1, 2});
  EXPECT_EQ(b->readUnsignedByte(), 1);
  EXPECT_THROW(b->readUTFBytes(2), rt::Error);
  EXPECT_EQ(b->get_position(), 1);
}

TEST(ByteArrayTest, WritingGrowsTheArray) {
  ByteArray b;
  b.writeUTFBytes("ab");
  b.set_position(1);
  b.writeByte(0x163);  // only the low byte is kept
  // 0x163 keeps 0x63, the byte for 'c', which is written over 'b' in place, so the length stays 2.
  EXPECT_EQ(b.get_length(), 2);
  b.set_position(0);
  EXPECT_EQ(b.readUTFBytes(2), "ac");
}

TEST(ByteArrayTest, ReadFileGivesTheContentOrNone) {
  auto file = std::filesystem::temp_directory_path() / ("brimvex-bytes-" + std::to_string(getpid()));
  std::ofstream(file, std::ios::binary) << "data";
  auto b = ByteArray::readFile(file.string());
  ASSERT_TRUE(b);
  EXPECT_EQ(b->readUTFBytes(b->get_length()), "data");
  std::filesystem::remove(file);
  // Once the file is removed, readFile returns null rather than raising.
  EXPECT_EQ(ByteArray::readFile(file.string()), nullptr);
}
