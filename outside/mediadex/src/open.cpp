// Opening a database: from a file collection, from a queue's PPD, or empty
// for the calls that read an in-memory header.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "database.h"
#include "platform/core/file_io.h"
#include "printercore/ppdx.h"

namespace {

using mediadex::Content;

enum class FileKind { Pop, Mdx, Mdn, Unknown };

FileKind kindOf(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return FileKind::Unknown;
  std::string ext(name.substr(dot + 1));
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (ext == "pop") return FileKind::Pop;
  if (ext == "mdx") return FileKind::Mdx;
  if (ext == "mdn") return FileKind::Mdn;
  return FileKind::Unknown;
}

// Loads one file into the content; a file that cannot be read or is not
// valid is skipped.
void loadFile(Content& content, const std::string& path) {
  const FileKind kind = kindOf(path);
  if (kind == FileKind::Unknown) return;
  auto bytes = platform::readFile(path, mediadex::kMaxFileBytes);
  if (!bytes) return;
  switch (kind) {
    case FileKind::Pop:
      if (auto pop = mediadex::readPop(bytes.value(), path)) content.add(std::move(pop).value());
      break;
    case FileKind::Mdx:
      if (auto mdx = mediadex::readMdx(bytes.value(), path)) content.add(std::move(mdx).value());
      break;
    case FileKind::Mdn:
      if (auto mdn = mediadex::readMdn(bytes.value(), path)) content.add(std::move(mdn).value());
      break;
    case FileKind::Unknown:
      break;
  }
}

// Locale codes of the media names and the language prefixes of their lines
// in a PPD ("*fr.KLVQMediaType 0/Papier ordinaire: \"\"").
struct PPDLanguage {
  const char* code;
  const char* prefix;
};
constexpr PPDLanguage kPPDLanguages[] = {
    {"JP", "ja"},    {"NL", "nl"},    {"FR", "fr"}, {"DE", "de"}, {"IT", "it"},
    {"ES", "es"},    {"SC", "zh_CN"}, {"PL", "pl"}, {"RU", "ru"}, {"PT", "pt"},
    {"TC", "zh_TW"}, {"KO", "ko"},    {"DA", "da"}, {"NO", "no"}, {"SV", "sv"},
    {"FI", "fi"},    {"CS", "cs"},    {"AR", "ar"}, {"TR", "tr"}, {"TH", "th"},
};

struct PPDMedia {
  std::uint32_t id32;
  std::string keyword;
};

// The KLVQMediaTypeTOLM lines: selector the 32-bit media ID, value the keyword.
std::vector<PPDMedia> mediaOfPPD(ppd_file_t* ppd) {
  std::vector<PPDMedia> media;
  for (ppd_attr_t* attr = platform::ppd::findAttr(ppd, "KLVQMediaTypeTOLM", nullptr);
       attr != nullptr; attr = platform::ppd::findNextAttr(ppd, "KLVQMediaTypeTOLM", nullptr)) {
    const char* selector = platform::ppd::selectorOf(*attr);
    if (selector == nullptr || attr->value == nullptr || *selector == '\0') continue;
    char* end = nullptr;
    const unsigned long long id = std::strtoull(selector, &end, 10);
    if (*end != '\0' || id > 0xFFFFFFFFull || !std::isdigit(static_cast<unsigned char>(*selector)))
      continue;
    media.push_back({static_cast<std::uint32_t>(id), attr->value});
  }
  return media;
}

mediadex::Mdn namesOfPPD(ppd_file_t* ppd, const PPDMedia& media) {
  mediadex::Mdn names;
  names.tolmID = media.keyword;
  const std::string id = std::to_string(media.id32);
  if (ppd_option_t* option = platform::ppd::findOption(ppd, "KLVQMediaType")) {
    if (ppd_choice_t* choice = platform::ppd::findChoice(option, id.c_str())) {
      if (choice->text[0] != '\0') names.names.emplace("EN", choice->text);
    }
  }
  for (const PPDLanguage& language : kPPDLanguages) {
    const std::string keyword = std::string(language.prefix) + ".KLVQMediaType";
    ppd_attr_t* attr = platform::ppd::findAttr(ppd, keyword.c_str(), id.c_str());
    if (attr != nullptr && attr->text[0] != '\0') names.names.emplace(language.code, attr->text);
  }
  return names;
}

// Everything MDXOpenWithPPD reads of a PPD, and a little more, as one text,
// in one pass over the PPD's attributes: every header and media block piece
// (KLVQPOP..., KLVQMDX...), every KLVQMediaTypeTOLM line, every translated
// media name (<language>.KLVQMediaType) and the KLVQMediaType choices with
// their texts. Each part is preceded by its length, so two PPDs that differ
// in any of these never give the same text.
std::string sourcesOfPPD(ppd_file_t* ppd) {
  std::string key;
  const auto add = [&key](const char* part) {
    const std::string_view text = part != nullptr ? part : "";
    key += std::to_string(text.size());
    key += ':';
    key += text;
  };
  for (int i = 0; i < ppd->num_attrs; ++i) {
    const ppd_attr_t& attr = *ppd->attrs[i];
    const std::string_view name = attr.name;
    if (!name.starts_with("KLVQPOP") && !name.starts_with("KLVQMDX") &&
        name != "KLVQMediaTypeTOLM" && !name.ends_with(".KLVQMediaType"))
      continue;
    add(attr.name);
    add(attr.spec);
    add(attr.text);
    add(attr.value);
  }
  if (ppd_option_t* mediaType = platform::ppd::findOption(ppd, "KLVQMediaType")) {
    for (int i = 0; i < mediaType->num_choices; ++i) {
      add(mediaType->choices[i].choice);
      add(mediaType->choices[i].text);
    }
  }
  return key;
}

// The contents loaded from PPDs lately, by what was read to load them: the
// print dialog builds its capability model twice, each with its own handle,
// and builds them again for every dialog. A content never changes once
// loaded, so handles share it.
struct LoadedContent {
  std::string sources;
  std::shared_ptr<Content> content;
};
constexpr std::size_t kContentsKept = 4;
std::mutex loadedMutex;
std::vector<LoadedContent>& loadedContents() {
  static auto* contents = new std::vector<LoadedContent>;  // lives until exit
  return *contents;
}

std::shared_ptr<Content> loadedContentOf(const std::string& sources) {
  std::lock_guard lock(loadedMutex);
  auto& contents = loadedContents();
  for (auto it = contents.begin(); it != contents.end(); ++it) {
    if (it->sources != sources) continue;
    std::rotate(contents.begin(), it, it + 1);
    return contents.front().content;
  }
  return nullptr;
}

void keepLoadedContent(std::string sources, std::shared_ptr<Content> content) {
  std::lock_guard lock(loadedMutex);
  auto& contents = loadedContents();
  if (contents.size() == kContentsKept) contents.pop_back();
  contents.insert(contents.begin(), LoadedContent{std::move(sources), std::move(content)});
}

}  // namespace

extern "C" {

MDXHandle MDXOpenWithFiles(const char** files, unsigned long count) {
  if (files == nullptr || count == 0) return nullptr;
  try {
    auto handle = std::make_unique<MDXDatabase>();
    std::string folder;
    for (unsigned long i = 0; i < count; ++i) {
      if (files[i] == nullptr) continue;
      const std::string entry = files[i];
      if (entry.empty()) continue;
      if (entry.back() == '/') {
        folder = entry;
        continue;
      }
      loadFile(*handle->content, folder + entry);
    }
    if (handle->content->empty()) return nullptr;
    return handle.release();
  } catch (...) {
    return nullptr;
  }
}

MDXHandle MDXOpenWithPPD(ppd_file_t* ppd) {
  if (ppd == nullptr) return nullptr;
  try {
    auto handle = std::make_unique<MDXDatabase>();
    const std::vector<PPDMedia> mediaLines = mediaOfPPD(ppd);
    std::string sources = sourcesOfPPD(ppd);
    if (auto loaded = loadedContentOf(sources)) {
      handle->content = std::move(loaded);
      return handle.release();
    }
    Content& content = *handle->content;
    if (auto pop = printercore::ppdxRead(ppd, kPPDXPOPBaseName)) {
      if (auto header = mediadex::readPop(*pop, "KLVQPOP")) content.add(std::move(header).value());
    }
    for (const PPDMedia& media : mediaLines) {
      char blockName[32];
      std::snprintf(blockName, sizeof blockName, "%s%010u", kPPDXMediaBaseName, media.id32);
      auto block = printercore::ppdxRead(ppd, blockName);
      if (!block) continue;
      auto mdx = mediadex::readMdx(*block, blockName);
      // A block that describes another media than its line names is refused.
      if (!mdx || !mediadex::sameKeyword(mdx->tolmID, media.keyword)) continue;
      content.add(std::move(mdx).value());
      content.add(namesOfPPD(ppd, media));
    }
    if (!content.pop && content.mdx.empty()) return nullptr;
    keepLoadedContent(std::move(sources), handle->content);
    return handle.release();
  } catch (...) {
    return nullptr;
  }
}

MDXHandle MDXOpenForDirect(void) {
  try {
    return new MDXDatabase;
  } catch (...) {
    return nullptr;
  }
}

void MDXClose(MDXHandle handle) { delete handle; }

}  // extern "C"
