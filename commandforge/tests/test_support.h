// Helpers for the command builder's tests.
#pragma once

#include <platform/core/plist.h>
#include <platform/core/value.h>
#include <suite/vendor.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace commandforge::test {

// Supplies both sides of a command test: the free functions assemble a complete expected document
// as one string, and the class holds a folder of resource files for the code under test to read.
// The two namespace URIs share one host macro and differ only in their last path part.
inline std::string commonURI() {
  return std::string("http://") + SUITE_VENDOR_XML_HOST + "/ns/cmd/2008/07/common/";
}
inline std::string vendorURI() {
  return std::string("http://") + SUITE_VENDOR_XML_HOST + "/ns/cmd/2008/07/kelvo/";
}

// The document of an operation as the format writes it.
inline std::string document(const std::string& operation, const std::string& service,
                            const std::string& params, bool vendorNamespace = false) {
  // Service and params go in as given, without escaping, so a caller passes them already in their
  // XML form.
  return "<?xml version=\"1.0\" encoding=\"utf-8\" ?><cmd xmlns:tolm=\"" + commonURI() + "\"" +
         (vendorNamespace ? " xmlns:vkl=\"" + vendorURI() + "\"" : std::string()) +
         "><tolm:contents><tolm:operation>" + operation +
         "</tolm:operation><tolm:param_set servicetype=\"" + service + "\">" + params +
         "</tolm:param_set></tolm:contents></cmd>";
}

// A temporary resource folder, removed at the end.
class ResourceFolder {
 public:
  ResourceFolder() {
    // mkdtemp replaces the X's in place, so the name has to be a writable array.
    char name[] = "/tmp/commandforge-XXXXXX";
    if (::mkdtemp(name)) path_ = name;
  }
  ~ResourceFolder() {
    // The error_code overload keeps a failed removal from throwing out of the destructor, which
    // would end the program.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  // A copy's destructor would remove the folder while the other object still uses it.
  ResourceFolder(const ResourceFolder&) = delete;
  ResourceFolder& operator=(const ResourceFolder&) = delete;

  void write(const std::string& name, const platform::Value& value) const {
    platform::writePropertyListFile(path_ / name, value);
  }
  void writeRaw(const std::string& name, const std::string& bytes) const {
    FILE* f = std::fopen((path_ / name).c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace commandforge::test
