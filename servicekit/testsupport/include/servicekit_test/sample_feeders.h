// What a media request answers for the sample printers' feeders, worked out
// by hand from their scenarios (data/sim) and their models' data, for the
// tests of both paths.
#pragma once

#include "platform/core/value.h"

namespace servicekit::test {

// One feeder entry as display data.
inline platform::Dictionary feederEntry(const char* bin, const char* supply, const char* feeder,
                                        int binType, int mediaID, const char* media,
                                        platform::Dictionary size, const char* detection,
                                        platform::Dictionary remaining, const char* width) {
  using platform::Dictionary;
  return Dictionary{{"input", Dictionary{{"INPUTBINID", bin},
                                         {"DMSUPPLY", supply},
                                         {"Message", feeder},
                                         {"INPUTBINTYPE", binType}}},
                    {"type", Dictionary{{"MediaID16", mediaID}, {"Message", media}}},
                    {"size", std::move(size)},
                    {"dtct", detection},
                    {"len", std::move(remaining)},
                    {"wid", width}};
}

// The upper roll of models 611 and 650 (bin inputbin_p2, supply 72 "Upper
// Roll", a roll supply): the glossy roll, named by its TOLM ID (…011B, media
// 50 "Sample Glossy Roll"), its length detected (2): 4,500,000 / 100,000 =
// 45 m left; 61000 / 100 = 610 mm wide (no roll of the table has that
// width), so no sheet size (16).
inline platform::Dictionary upperGlossyRoll() {
  return feederEntry("2", "72", "Upper Roll", 1, 50, "Sample Glossy Roll", {{"Err", 16}}, "2",
                     {{"Message", "45m"}}, "610mm");
}

// model-611.plist's feeders: the sheet feeder (inputbin_p1, supply 70
// "Sheet Feeder") with plain paper (stationery, media 0) in A4
// (iso_a4_210x297mm, size 3), its length not detected (1: 4), 210 mm wide;
// and the upper roll. The entries come in the order of the queue's
// supplies.
inline platform::Value model611Feeders() {
  return platform::Array{feederEntry("1", "70", "Sheet Feeder", 2, 0, "Plain Paper",
                                     {{"MediaSizeID", 3}, {"Message", "A4"}}, "1", {{"Err", 4}},
                                     "210mm"),
                         upperGlossyRoll()};
}

// model-650.plist's two rolls: the upper roll, and the lower roll
// (inputbin_p3, supply 73 "Lower Roll", a roll supply) with the matte paper
// (…0129, media 51 "Matte Paper"), its length not detected, 610 mm wide.
// 650's media tables give supply 72 the printer's bin 2 and 73 bin 3; its
// supply 70 (bin 1) holds nothing.
inline platform::Value model650Rolls() {
  return platform::Array{upperGlossyRoll(),
                         feederEntry("3", "73", "Lower Roll", 1, 51, "Matte Paper", {{"Err", 16}},
                                     "1", {{"Err", 4}}, "610mm")};
}

}  // namespace servicekit::test
