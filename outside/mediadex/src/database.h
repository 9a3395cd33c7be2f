// The inside of a Mediadex handle: the loaded files, the selections that the
// handle has handed out, and the header image of the last Direct call.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "mediadex/files.h"
#include "mediadex/mediadex.h"

namespace mediadex {

// What a handle loaded; never changed after opening, and shared with the
// selections so that a retained selection outlives its handle.
struct Content {
  std::optional<Pop> pop;
  std::vector<Mdx> mdx;
  std::vector<Mdn> mdn;

  const Mdx* findMdx(std::string_view keyword) const;
  const Mdn* findMdn(std::string_view keyword) const;
  // Adds a file's content unless one of the same media (or a header) is
  // already there: the first wins.
  void add(Pop header);
  void add(Mdx media);
  void add(Mdn names);
  bool empty() const { return !pop && mdx.empty() && mdn.empty(); }
};

enum class SelectionLevel { Media, ColorMode, Borderless, Purpose };

// A narrowing of one media's information, reference counted.
struct Selection {
  mutable std::atomic<int> references{1};  // counted also through const pointers
  SelectionLevel level = SelectionLevel::Media;
  std::shared_ptr<const Content> content;
  const Mdx* media = nullptr;
  const ColorMode* colorMode = nullptr;
  const Borderless* borderless = nullptr;
  const Purpose* purpose = nullptr;
};

void retain(const Selection* selection);
void release(const Selection* selection);

}  // namespace mediadex

struct MDXDatabase {
  std::shared_ptr<mediadex::Content> content = std::make_shared<mediadex::Content>();

  // Every selection the handle made, by (parent, value): the handle holds one
  // reference to each until it is closed. Media selections have no parent
  // and the index of their MDX as value.
  std::map<std::pair<const mediadex::Selection*, std::int64_t>, mediadex::Selection*> selections;
  std::set<const void*> live;

  // The header of the last Direct call, parsed once per image.
  struct DirectImage {
    const unsigned char* bytes = nullptr;
    long long length = 0;
    std::size_t hash = 0;
    std::optional<mediadex::Pop> pop;
  };
  std::optional<DirectImage> direct;

  ~MDXDatabase();
  // The live selection of that level, or null for anything else.
  const mediadex::Selection* liveSelection(const void* pointer,
                                           mediadex::SelectionLevel level) const;
  // The selection of (parent, value), made on first use.
  const mediadex::Selection* select(const mediadex::Selection* parent, std::int64_t value,
                                    const mediadex::Selection& prototype);
  // The header of an image (null when it is none).
  const mediadex::Pop* directPop(const unsigned char* image, long long length);
};
