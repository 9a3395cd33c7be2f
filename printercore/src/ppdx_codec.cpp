// The data-block codec: deflate, pieces of 158 bytes, base64, and the two
// line forms.
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/core/base64.h"
#include "printercore/ppd.h"
#include "printercore/ppdx.h"
#include "printercore/status.h"
#include "text.h"

namespace printercore {

namespace {

using platform::Data;

bool isBaseNameCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '-';
}

bool isUsableBaseName(std::string_view name) {
  if (name.empty() || name.size() > kPPDXMaxBaseNameLength) return false;
  for (const char c : name) {
    if (!isBaseNameCharacter(c)) return false;
  }
  return true;
}

// Standard base64 of one piece, cut to 211 characters: a full piece of 158
// bytes encodes to 212 characters, and the last, a padding "=", is not kept.
std::string encodePiece(const std::uint8_t* bytes, std::size_t count) {
  std::string text = platform::encodeBase64({bytes, count});
  if (text.size() > kPPDXPieceTextLength) text.resize(kPPDXPieceTextLength);
  return text;
}

// Decodes one piece, restoring dropped padding; none when it is not base64 or
// holds more than a piece.
std::optional<Data> decodePiece(std::string_view text) {
  // A piece keeps at most one "=" (see encodePiece); a length that no
  // padding could complete is not base64.
  if (text.size() % 4 == 1) return std::nullopt;
  auto bytes = platform::decodeBase64(text, platform::Base64Spaces::Refused);
  if (!bytes || bytes->size() > kPPDXPieceBytes) return std::nullopt;
  return bytes;
}

void reportZlibError(const char* operation, int code, const z_stream& stream) {
  std::fprintf(stderr, "ERROR: %s returned %d (%s)\n", operation, code,
               stream.msg != nullptr ? stream.msg : zError(code));
}

struct DeflateStream {
  z_stream stream{};
  bool open = false;
  ~DeflateStream() {
    if (open) deflateEnd(&stream);
  }
};

// The thread's compressor, reset for each block: a new one allocates and
// clears some 270 KB, and a PPD holds several blocks. Null when zlib cannot
// give one.
z_stream* threadDeflater() {
  thread_local DeflateStream deflater;
  if (!deflater.open) {
    if (deflateInit(&deflater.stream, Z_BEST_COMPRESSION) != Z_OK) return nullptr;
    deflater.open = true;
  } else if (deflateReset(&deflater.stream) != Z_OK) {
    return nullptr;
  }
  return &deflater.stream;
}

struct InflateStream {
  z_stream stream{};
  bool open = false;
  ~InflateStream() {
    if (open) inflateEnd(&stream);
  }
};

}  // namespace

std::string ppdxPieceKeyword(std::string_view baseName, std::size_t piece) {
  char number[24];
  std::snprintf(number, sizeof number, "%02zx", piece);
  std::string keyword(baseName);
  keyword += number;
  return keyword;
}

platform::Result<std::vector<std::string>> ppdxEncodePieces(std::string_view baseName,
                                                            std::span<const std::uint8_t> data) {
  using R = platform::Result<std::vector<std::string>>;
  if (!isUsableBaseName(baseName)) return R::failure("unusable block name");
  if (data.size() > kPPDXMaxDataSize) return R::failure("block larger than 16 MB");
  std::vector<std::string> pieces;
  if (!data.empty()) {
    z_stream* deflater = threadDeflater();
    if (deflater == nullptr) return R::failure("deflate unavailable");
    deflater->next_in = const_cast<Bytef*>(data.data());
    deflater->avail_in = static_cast<uInt>(data.size());
    std::uint8_t out[kPPDXPieceBytes];
    do {
      deflater->next_out = out;
      deflater->avail_out = sizeof out;
      const int code = deflate(deflater, Z_FINISH);
      if (code != Z_OK && code != Z_STREAM_END && code != Z_BUF_ERROR) {
        reportZlibError("deflate", code, *deflater);
        return R::failure("deflate failed");
      }
      pieces.push_back(encodePiece(out, sizeof out - deflater->avail_out));
    } while (deflater->avail_out == 0);
  }
  pieces.emplace_back();  // the run's empty last piece
  return pieces;
}

platform::Result<std::string> ppdxFormatUpdateLines(std::string_view baseName,
                                                    std::span<const std::uint8_t> data) {
  auto pieces = ppdxEncodePieces(baseName, data);
  if (!pieces) return pieces.status();
  std::string lines;
  for (std::size_t n = 0; n < pieces->size(); ++n) {
    // Base64 holds no quotation mark, space or backslash, so the piece
    // stands between quotation marks as it is.
    auto line = formatPPDQuotedUpdateLine(ppdxPieceKeyword(baseName, n), (*pieces)[n]);
    if (!line) return line.status();
    lines += *line;
  }
  return lines;
}

std::optional<Data> ppdxRead(ppd_file_t* ppd, std::string_view baseName) {
  if (ppd == nullptr || !isUsableBaseName(baseName)) return std::nullopt;
  InflateStream inflater;
  if (inflateInit(&inflater.stream) != Z_OK) return std::nullopt;
  inflater.open = true;

  Data result;
  bool streamEnded = false;
  bool anyPiece = false;
  for (std::size_t n = 0;; ++n) {
    const std::string keyword = ppdxPieceKeyword(baseName, n);
    ppd_attr_t* attr = platform::ppd::findAttr(ppd, keyword.c_str(), nullptr);
    if (attr == nullptr) {
      if (n == 0) return std::nullopt;
      break;
    }
    const std::string_view text = attr->value != nullptr ? attr->value : "";
    if (text.empty()) break;  // the run's end
    auto piece = decodePiece(text);
    if (!piece) return std::nullopt;
    if (piece->empty()) break;
    if (streamEnded) return std::nullopt;  // data after the stream's end
    anyPiece = true;

    inflater.stream.next_in = piece->data();
    inflater.stream.avail_in = static_cast<uInt>(piece->size());
    do {  // until inflate leaves output space unused: the piece is consumed
      std::uint8_t out[16384];
      inflater.stream.next_out = out;
      inflater.stream.avail_out = sizeof out;
      const int code = inflate(&inflater.stream, Z_NO_FLUSH);
      if (code == Z_BUF_ERROR) break;  // nothing more to do without the next piece
      if (code != Z_OK && code != Z_STREAM_END) {
        reportZlibError("inflate", code, inflater.stream);
        return std::nullopt;
      }
      const std::size_t produced = sizeof out - inflater.stream.avail_out;
      if (produced > kPPDXMaxDataSize - result.size()) return std::nullopt;
      result.insert(result.end(), out, out + produced);
      if (code == Z_STREAM_END) {
        streamEnded = true;
        break;
      }
    } while (inflater.stream.avail_out == 0);
    if (streamEnded && inflater.stream.avail_in > 0) return std::nullopt;  // bytes after the stream
  }
  // An empty run (written for empty data) is an empty block; any other run
  // must hold its whole stream.
  if (anyPiece && !streamEnded) return std::nullopt;
  return result;
}

}  // namespace printercore

extern "C" {

char* ppdxWriteData(const char* name, const void* data, std::size_t size) {
  if (name == nullptr || (data == nullptr && size > 0)) return nullptr;
  const std::span<const std::uint8_t> bytes(static_cast<const std::uint8_t*>(data), size);
  auto pieces = printercore::ppdxEncodePieces(name, bytes);
  if (!pieces) return nullptr;
  std::string text;
  for (std::size_t n = 0; n < pieces->size(); ++n) {
    text += '*';
    text += printercore::ppdxPieceKeyword(name, n);
    text += ": \"";
    text += (*pieces)[n];
    text += "\"\n";
  }
  char* copy = static_cast<char*>(std::malloc(text.size() + 1));
  if (copy == nullptr) return nullptr;
  std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

int ppdxWriteData2(const char* name, const void* data, std::size_t size) {
  if (name == nullptr || (data == nullptr && size > 0)) return kPCErrGeneric;
  const std::span<const std::uint8_t> bytes(static_cast<const std::uint8_t*>(data), size);
  auto lines = printercore::ppdxFormatUpdateLines(name, bytes);
  if (!lines) return kPCErrGeneric;
  return printercore::writeToStandardError(*lines) ? kPCNoErr : kPCErrGeneric;
}

void* ppdxReadData(ppd_file_t* ppd, const char* name, std::size_t* size) {
  if (size != nullptr) *size = 0;
  if (ppd == nullptr || name == nullptr) return nullptr;
  auto block = printercore::ppdxRead(ppd, name);
  if (!block) return nullptr;
  auto* copy = static_cast<std::uint8_t*>(std::malloc(block->size() + 1));
  if (copy == nullptr) return nullptr;
  if (!block->empty()) std::memcpy(copy, block->data(), block->size());
  copy[block->size()] = 0;
  if (size != nullptr) *size = block->size();
  return copy;
}

}  // extern "C"
