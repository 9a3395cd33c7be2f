// mdxtool: validates, shows and builds Mediadex files.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "mediadex/builder.h"
#include "mediadex/files.h"
#include "platform/core/file_io.h"

namespace {

namespace fs = std::filesystem;

// Command line front end of the Mediadex builder: main picks a command by its name and argument
// count, hands the arguments to a mediadex function, and prints or writes the result. Whatever
// fits no command ends in the usage text. The exit status is 0 for success, 1 when an operation
// fails and 2 for wrong usage. Failure messages go to stderr, which keeps them apart from results
// on stdout.
constexpr const char* kUsage =
    "usage: mdxtool validate FILE...\n"
    "       mdxtool dump FILE\n"
    "       mdxtool stamp POP-SOURCE MDX-FOLDER OUTPUT\n"
    "       mdxtool pack SOURCE-FOLDER OUTPUT-FOLDER\n"
    "       mdxtool ppd TEMPLATE FOLDER OUTPUT\n"
    "\n"
    "validate  checks .pop, .mdx and .mdn files (a header may also be a printer's\n"
    "          answer document); exit status 1 when any is refused\n"
    "dump      shows one file's content\n"
    "stamp     writes a binary header from its XML source, with the MD5 checksum of\n"
    "          each media's .mdx file in MDX-FOLDER\n"
    "pack      builds a model's installed files from a source folder (pop-header.plist,\n"
    "          <name>.mdx, <name>.mdn)\n"
    "ppd       writes a PPD whose line *%MediadexBlocks becomes the folder's header and\n"
    "          the MDX files of its KLVQMediaTypeTOLM lines as data blocks\n";

// Returns the exit status, so a caller can report and leave in one statement.
int fail(const std::string& message) {
  std::fprintf(stderr, "mdxtool: %s\n", message.c_str());
  return 1;
}

// A file counts as valid when dumpFile can show it; the text itself is dropped. A refused file
// doesn't end the loop, so each file gets its line, and one refusal is enough to make the status
// 1.
int validate(const std::vector<std::string>& files) {
  int status = 0;
  for (const std::string& file : files) {
    if (auto dump = mediadex::dumpFile(file); !dump) {
      std::fprintf(stderr, "%s\n", dump.message().c_str());
      status = 1;
    } else {
      std::printf("%s: valid\n", file.c_str());
    }
  }
  return status;
}

int writeOutput(const fs::path& path, const platform::Data& bytes) {
  if (auto written = platform::writeFileAtomically(path, bytes, 0644); !written)
    return fail(written.message());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty() || args[0] == "--help" || args[0] == "-h") {
    // Help that was asked for is a result, on stdout with status 0; a call without arguments is a
    // usage error, on stderr with status 2.
    std::fputs(kUsage, args.empty() ? stderr : stdout);
    return args.empty() ? 2 : 0;
  }
  const std::string& command = args[0];
  // With no file after it, validate falls through to the usage text and status 2.
  if (command == "validate" && args.size() >= 2) {
    return validate({args.begin() + 1, args.end()});
  }
  if (command == "dump" && args.size() == 2) {
    auto dump = mediadex::dumpFile(args[1]);
    if (!dump) return fail(dump.message());
    std::fputs(dump.value().c_str(), stdout);
    return 0;
  }
  if (command == "stamp" && args.size() == 4) {
    auto source = platform::readFile(args[1], mediadex::kMaxFileBytes);
    if (!source) return fail(source.message());
    auto pop = mediadex::stampPop(source.value(), args[2], args[1]);
    if (!pop) return fail(pop.message());
    return writeOutput(args[3], pop.value());
  }
  if (command == "pack" && args.size() == 3) {
    auto names = mediadex::packFolder(args[1], args[2]);
    if (!names) return fail(names.message());
    for (const std::string& name : names.value()) std::printf("%s\n", name.c_str());
    return 0;
  }
  if (command == "ppd" && args.size() == 4) {
    auto text = platform::readFile(args[1], mediadex::kMaxFileBytes);
    if (!text) return fail(text.message());
    // The view borrows the bytes of text, which must stay alive and unchanged during the call.
    auto ppd = mediadex::ppdWithMediaBlocks(
        std::string_view(reinterpret_cast<const char*>(text->data()), text->size()), args[2]);
    if (!ppd) return fail(ppd.message());
    return writeOutput(args[3], platform::Data(ppd->begin(), ppd->end()));
  }
  std::fputs(kUsage, stderr);
  return 2;
}
