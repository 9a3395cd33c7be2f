// The English texts of the keys the layout document shows.
#include <map>

#include "pagearranger/document/ZEPFLLayoutDocument.h"

namespace pagearranger {

std::string localizedText(const std::string& key) {
  static const std::map<std::string, std::string> kEnglish = {
      {"MB_100", "Free Layout"},
      {"AL_MSG_UNSUPPORTEDPAPERSIZE",
       "The selected paper size cannot be used with this printer. Choose another paper size."},
      {"OK", "OK"},
  };
  const auto found = kEnglish.find(key);
  return found != kEnglish.end() ? found->second : key;
}

}  // namespace pagearranger
