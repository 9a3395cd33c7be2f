// Hostile PDFs: small files that ask a reader for far more than they hold
// (images of millions of pixels a side, deflate bombs, page trees and object
// tables of millions, pages that draw for ever), written as text with a
// correct cross-reference table, the same byte for byte on every run.
//
//   auto pdf = suitetest::hostile::onePage("/Fm Do", "<< /XObject << /Fm 5 0 R >> >>",
//                                          {suitetest::hostile::stream("...", "...")});
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace suitetest::hostile {

// A PDF of these objects (numbered from 1, the first the catalog) with a
// correct cross-reference table.
std::vector<std::uint8_t> rawPdf(const std::vector<std::string>& objects);

// A stream object of this dictionary (without /Length) and data.
std::string stream(const std::string& dictionary, const std::string& data);

// One US Letter page (object 3) drawing `content` (object 4) with these
// resources; further objects from 5; `pageKeys` are added to the page.
std::vector<std::uint8_t> onePage(const std::string& content, const std::string& resources,
                                  std::vector<std::string> more = {},
                                  const std::string& pageKeys = "");

// An image XObject declaring width × height grey pixels and holding one byte.
std::string declaredImage(long width, long height);

// A deflated stream of `inflated` zero bytes in about a thousandth of that.
std::string deflateBomb(std::size_t inflated);

// A page tree of `count` empty pages under one node whose /Count says
// `declared`.
std::vector<std::uint8_t> manyPages(int count, int declared);

// One empty page and `unused` objects nothing refers to.
std::vector<std::uint8_t> manyObjects(int unused);

// A page inside every limit that takes a reader for ever to draw: a tiling
// pattern whose cell is `step` points a side, filling the page.
std::vector<std::uint8_t> finelyTiledPage(double step = 0.01);

// A page inside every limit drawing a form `10^depth` times: each of
// `depth` nested forms draws the next ten times, the last a line.
std::vector<std::uint8_t> repeatedFormsPage(int depth = 7);

// A page drawing one image of side × side pixels `times` times.
std::vector<std::uint8_t> repeatedImagePage(long side, int times);

}  // namespace suitetest::hostile
