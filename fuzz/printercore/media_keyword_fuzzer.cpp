// Media keywords of PPDs and settings: conversion and the custom-media ID
// derivation never read or write outside their buffers.
#include <cstdint>
#include <string>
#include <vector>

#include "printercore/media_ids.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string keyword(reinterpret_cast<const char*>(data), size);
  std::vector<char> buffer(keyword.begin(), keyword.end());
  buffer.push_back('\0');
  ZEPMediaIDRecord record{buffer.data(), buffer.size(), 0};
  ZEPUtilsConvertMediaID(nullptr, &record, 0);
  ZEPUtilsConvertMediaIDWithModelID(nullptr, &record, 0, 462);

  std::wstring wide;
  for (const char c : keyword) {
    if (c == '\0') break;
    wide += static_cast<wchar_t>(static_cast<unsigned char>(c));
  }
  std::uint32_t id = 0;
  ZEPUtilsCreateMediumIDHash(wide.c_str(), &id);

  ZEPConvertIDRecord convert{buffer.data(), buffer.size(), 0, static_cast<std::int16_t>(size % 5),
                             1};
  ZEPUtilsConvertID(nullptr, &convert, 3);
  return 0;
}
