// The paper-name tables A to F and the keyword table G.
#pragma once

#include <cstdint>
#include <span>

namespace phrasebook {

struct PaperNameRow {
  int16_t id;
  const char* name;
};

std::span<const PaperNameRow> paperTableA();
std::span<const PaperNameRow> paperTableB();
std::span<const PaperNameRow> paperTableC();
std::span<const PaperNameRow> paperTableD();
std::span<const PaperNameRow> paperTableE();
std::span<const PaperNameRow> paperTableF();
std::span<const PaperNameRow> keywordTableG();

}  // namespace phrasebook
