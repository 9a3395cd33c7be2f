// mediatables-build <source> <output>: writes the media table file that a
// readable source describes (see mediatables_writer/table_source.h).
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "mediatables_writer/table_source.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: mediatables-build <source> <output>\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << argv[1] << ": cannot read\n";
    return 1;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  const auto file = mediatables::writer::parseTableSource(text.str(), &error);
  if (!file) {
    std::cerr << argv[1] << ": " << error << "\n";
    return 1;
  }
  const std::vector<uint8_t> bytes = mediatables::writer::encodeTableFile(*file);
  const std::string temporary = std::string(argv[2]) + ".new";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      std::cerr << temporary << ": cannot write\n";
      return 1;
    }
  }
  if (std::rename(temporary.c_str(), argv[2]) != 0) {
    std::cerr << argv[2] << ": cannot replace\n";
    return 1;
  }
  return 0;
}
