// Test helpers: write a table file into a temporary folder and open it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "mediatables_writer/table_writer.h"

namespace mediatablestest {

// Turns a byte vector into a file on disk and an open handle for reading it: openBytes writes the
// bytes through writeBytes, then opens the same path in binary mode. put32 and get32 change and
// read 32-bit fields, least significant byte first, in the vector itself, so edits must come
// before the write. Their at() calls throw std::out_of_range when a field runs past the end.
inline void writeBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

inline void put32(std::vector<uint8_t>& bytes, size_t offset, int32_t value) {
  for (int i = 0; i < 4; ++i)
    bytes.at(offset + i) = static_cast<uint8_t>((static_cast<uint32_t>(value) >> (8 * i)) & 0xff);
}

inline int32_t get32(const std::vector<uint8_t>& bytes, size_t offset) {
  uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value |= static_cast<uint32_t>(bytes.at(offset + i)) << (8 * i);
  return static_cast<int32_t>(value);
}

struct FileCloser {
  void operator()(FILE* file) const {
    if (file != nullptr) std::fclose(file);
  }
};
using OpenFile = std::unique_ptr<FILE, FileCloser>;

inline OpenFile openBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  writeBytes(path, bytes);
  // A failed fopen gives an empty handle, so a caller tests it before reading.
  return OpenFile(std::fopen(path.c_str(), "rb"));
}

}  // namespace mediatablestest
