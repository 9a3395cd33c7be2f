// kelvo-pdf-fixture: writes one of the test PDFs, for scripts (the demo).
//
//   kelvo-pdf-fixture spot-colours OUT.pdf
//
// spot-colours: an A4 page with corner markers, a patch in the Separation
// colour FluorescentPink whose RGB alternate is FF5500 and one in NearMiss
// (246, 0, 255), an RGB and a grey patch; and a page boxed from (100, 100),
// turned by /Rotate 90, with markers and a FluorescentPink patch.
#include <exception>
#include <iostream>
#include <string_view>

#include "suitetest/pdf_builder.h"

namespace {

suitetest::PdfBuilder spotColours() {
  suitetest::PdfBuilder builder;
  builder.page({0, 0, 595, 842})
      .cornerMarkers(20)
      .text(72, 760, 18, "Spot-colour patches")
      .separationRect({72, 560, 272, 700}, "FluorescentPink", {0xFF, 0x55, 0x00})
      .text(72, 540, 11, "Separation FluorescentPink, RGB alternate FF5500")
      .separationRect({323, 560, 523, 700}, "NearMiss", {246, 0, 255})
      .text(323, 540, 11, "Separation NearMiss, RGB alternate (246, 0, 255)")
      .rgbRect({72, 300, 272, 440}, {30, 120, 200})
      .greyRect({323, 300, 523, 440}, 128)
      .page({100, 100, 942, 695})
      .rotate(90)
      .cornerMarkers(20)
      .separationRect({400, 300, 600, 450}, "FluorescentPink", {0xFF, 0x55, 0x00});
  return builder;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string_view(argv[1]) == "--help") {
    std::cout << "usage: kelvo-pdf-fixture spot-colours OUT.pdf\n"
                 "Writes a test document: a PDF page painted in spot colours.\n";
    return 0;
  }
  if (argc != 3 || std::string_view(argv[1]) != "spot-colours") {
    std::cerr << "usage: kelvo-pdf-fixture spot-colours OUT.pdf\n";
    return 2;
  }
  try {
    spotColours().write(argv[2]);
  } catch (const std::exception& error) {
    std::cerr << "kelvo-pdf-fixture: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
