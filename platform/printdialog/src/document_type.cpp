// A document's type by its content, and the queue's formats.
#include "platform/printdialog/document_type.h"

#include <cups/cups.h>
#include <magic.h>

#include <array>
#include <fstream>
#include <memory>
#include <string_view>
#include <system_error>

namespace platform {

namespace {

// Works out the MIME type under which a file can be printed, and whether a queue accepts a given
// type. The type comes from the file's content through libmagic, not from its extension. A folder,
// a file that cannot be opened and an empty one are turned away first; then the detected type is
// kept, folded into plain text or refused. The queue check is a separate question to CUPS. Handles
// from both libraries sit in owning pointers, so early returns release them.
struct MagicClose {
  void operator()(magic_t cookie) const { magic_close(cookie); }
};

// libmagic's answer for the file, e.g. "image/png"; a failure when the
// library or its database is missing.
Result<std::string> contentType(const std::filesystem::path& file) {
  // MAGIC_ERROR turns an operating system error met while reading the file into a null answer,
  // handled below, instead of a message returned as if it were the type.
  std::unique_ptr<std::remove_pointer_t<magic_t>, MagicClose> cookie(
      magic_open(MAGIC_MIME_TYPE | MAGIC_ERROR));
  if (cookie == nullptr) return Result<std::string>::failure("the file type library is missing");
  if (magic_load(cookie.get(), nullptr) != 0)
    return Result<std::string>::failure(std::string("the file type database cannot be read: ") +
                                        magic_error(cookie.get()));
  const char* type = magic_file(cookie.get(), file.c_str());
  if (type == nullptr)
    return Result<std::string>::failure("cannot read " + file.string() + ": " +
                                        magic_error(cookie.get()));
  return std::string(type);
}

}  // namespace

Result<std::string> printableDocumentFormat(const std::filesystem::path& file) {
  std::error_code error;
  // With the error code this does not throw: a missing path gives false here and fails at the open
  // below.
  if (std::filesystem::is_directory(file, error))
    return Result<std::string>::failure(file.string() + " is a folder, not a document");
  std::ifstream probe(file, std::ios::binary);
  if (!probe) return Result<std::string>::failure("cannot read " + file.string());
  if (probe.peek() == std::ifstream::traits_type::eof())
    return Result<std::string>::failure(file.string() + " is empty");
  auto type = contentType(file);
  if (!type) return type;
  // The types the scheduler's filters turn into pages; text of any kind
  // (source code, a list) is printed as plain text.
  static constexpr std::array<std::string_view, 5> kSentAsTheyAre = {
      "application/pdf", "application/postscript", "image/png", "image/jpeg", "image/tiff"};
  for (const auto known : kSentAsTheyAre)
    if (*type == known) return type;
  // Tests for the prefix: text/x-c becomes text/plain, while application/json does not match and
  // is refused.
  if (type->rfind("text/", 0) == 0) return std::string("text/plain");
  return Result<std::string>::failure(file.string() + " cannot be printed: it is " + *type +
                                      ", not PDF, PostScript, PNG, JPEG, TIFF or text");
}

Status queueTakesDocumentFormat(const std::string& queue, const std::string& format) {
  cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.c_str(), nullptr);
  if (dest == nullptr) return Status::failure("no print queue \"" + queue + "\"");
  std::unique_ptr<cups_dest_t, void (*)(cups_dest_t*)> ownedDest(
      dest, [](cups_dest_t* d) { cupsFreeDests(1, d); });
  cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest);
  if (info == nullptr)
    return Status::failure("the scheduler does not describe \"" + queue +
                           "\": " + cupsLastErrorString());
  std::unique_ptr<cups_dinfo_t, void (*)(cups_dinfo_t*)> ownedInfo(info, cupsFreeDestInfo);
  ipp_attribute_t* formats = cupsFindDestSupported(CUPS_HTTP_DEFAULT, dest, info, "document-format");
  // A queue that lists no formats counts as taking the document; a refusal needs a list without
  // it.
  if (formats == nullptr) return Status::success();
  for (int i = 0; i < ippGetCount(formats); ++i) {
    const char* listed = ippGetString(formats, i, nullptr);
    // The match is exact, so a wildcard entry such as application/octet-stream does not admit a
    // PDF.
    if (listed != nullptr && format == listed) return Status::success();
  }
  return Status::failure("the queue \"" + queue + "\" does not take " + format + " documents");
}

}  // namespace platform
