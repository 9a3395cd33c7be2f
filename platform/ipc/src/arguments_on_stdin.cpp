// Arguments off the command line (arguments_on_stdin.h).
#include "platform/ipc/arguments_on_stdin.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

// Ends each value with a NUL byte instead of separating them, so empty ones survive: {"a", ""}
// becomes three bytes, 'a' and two NULs. A NUL inside a value would split it in two for the
// reader, hence the refusal.
Result<UniqueFd> fileHoldingArguments(const std::vector<std::string>& values) {
  std::string bytes;
  for (const std::string& value : values) {
    if (value.find('\0') != std::string::npos)
      return Result<UniqueFd>::failure("an argument holds a NUL byte");
    bytes += value;
    bytes += '\0';
  }
  // The terminators count as well, and the reader applies the same limit to the same bytes.
  if (bytes.size() > kMostArgumentBytes)
    return Result<UniqueFd>::failure("the arguments take more than " +
                                     std::to_string(kMostArgumentBytes) + " bytes");
  // Close-on-exec keeps the file out of unrelated programs; the copy that startDetached places on
  // standard input does not carry the flag.
  UniqueFd file(::memfd_create("arguments", MFD_CLOEXEC));
  if (!file)
    return Result<UniqueFd>::failure(std::string("Cannot make a memory file: ") +
                                     std::strerror(errno));
  for (std::size_t written = 0; written < bytes.size();) {
    const ssize_t n = ::write(file.get(), bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0)
      return Result<UniqueFd>::failure(std::string("Cannot write the arguments: ") +
                                       std::strerror(errno));
    written += static_cast<std::size_t>(n);
  }
  // A duplicated descriptor shares this offset, so without the rewind the reader would start at
  // the end and find nothing.
  if (::lseek(file.get(), 0, SEEK_SET) != 0)
    return Result<UniqueFd>::failure(std::string("Cannot rewind the arguments: ") +
                                     std::strerror(errno));
  return file;
}

// Reads to the end of the stream, so it blocks until writers of a pipe have closed it. The count
// must match exactly.
Result<std::vector<std::string>> readArgumentsFromStandardInput(std::size_t count) {
  using R = Result<std::vector<std::string>>;
  std::string bytes;
  char buffer[16 * 1024];
  for (;;) {
    const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0)
      return R::failure(std::string("Cannot read the arguments on standard input: ") +
                        std::strerror(errno));
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
    if (bytes.size() > kMostArgumentBytes)
      return R::failure("The arguments on standard input take more than " +
                        std::to_string(kMostArgumentBytes) + " bytes");
  }
  std::vector<std::string> values;
  // For 'a' and two NULs, the first pass takes "a" and moves start to 2, the second takes an empty
  // string and moves it to 3, the end. Empty input yields no values.
  for (std::size_t start = 0; start < bytes.size();) {
    const std::size_t end = bytes.find('\0', start);
    if (end == std::string::npos)
      return R::failure("The last argument on standard input is not ended by a NUL byte");
    values.push_back(bytes.substr(start, end - start));
    start = end + 1;
  }
  if (values.size() != count)
    return R::failure("Standard input holds " + std::to_string(values.size()) + " arguments, not " +
                      std::to_string(count));
  return values;
}

// The count leaves out the program's name. Values come from standard input when the marker is the
// sole argument, otherwise from argv.
Result<std::vector<std::string>> handedArguments(int argc, char** argv, std::size_t count) {
  if (argc == 2 && std::string(argv[1]) == kArgumentsOnStandardInput)
    return readArgumentsFromStandardInput(count);
  // An argc below 1 is caught first, as argc - 1 would turn into a huge unsigned number.
  if (argc < 1 || static_cast<std::size_t>(argc - 1) != count)
    return Result<std::vector<std::string>>::failure(
        std::to_string(count) + " arguments are needed, " +
        std::to_string(argc < 1 ? 0 : argc - 1) + " were given");
  return std::vector<std::string>(argv + 1, argv + argc);
}

}  // namespace platform
