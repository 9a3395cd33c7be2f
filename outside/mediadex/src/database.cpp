// A handle's loaded content and its selections.
#include "database.h"

#include <functional>
#include <string_view>

namespace mediadex {

// A linear search by sameKeyword, the same test that add uses, so at most one record can match.
// Null when the media has no record.
const Mdx* Content::findMdx(std::string_view keyword) const {
  for (const Mdx& m : mdx)
    if (sameKeyword(m.tolmID, keyword)) return &m;
  return nullptr;
}

const Mdn* Content::findMdn(std::string_view keyword) const {
  for (const Mdn& m : mdn)
    if (sameKeyword(m.tolmID, keyword)) return &m;
  return nullptr;
}

void Content::add(Pop header) {
  if (!pop) pop = std::move(header);
}

void Content::add(Mdx media) {
  if (findMdx(media.tolmID) == nullptr) mdx.push_back(std::move(media));
}

void Content::add(Mdn names) {
  if (findMdn(names.tolmID) == nullptr) mdn.push_back(std::move(names));
}

// Relaxed order is enough, because the caller already holds a reference and nothing is published
// by adding one.
void retain(const Selection* selection) {
  selection->references.fetch_add(1, std::memory_order_relaxed);
}

// fetch_sub returns the count before the decrement, so 1 means the last reference. The
// acquire-release order makes other threads' earlier use of the selection finish before the
// delete.
void release(const Selection* selection) {
  if (selection->references.fetch_sub(1, std::memory_order_acq_rel) == 1) delete selection;
}

}  // namespace mediadex

// Gives up the handle's own reference to each selection; those that a caller retained live on
// until released.
MDXDatabase::~MDXDatabase() {
  for (auto& [key, selection] : selections) mediadex::release(selection);
}

const mediadex::Selection* MDXDatabase::liveSelection(const void* pointer,
                                                      mediadex::SelectionLevel level) const {
  // The address is looked up before it is dereferenced, so a pointer that is really a keyword
  // string just yields null.
  if (pointer == nullptr || live.count(pointer) == 0) return nullptr;
  const auto* selection = static_cast<const mediadex::Selection*>(pointer);
  return selection->level == level ? selection : nullptr;
}

const mediadex::Selection* MDXDatabase::select(const mediadex::Selection* parent,
                                               std::int64_t value,
                                               const mediadex::Selection& prototype) {
  // The parent is part of the key: mono under two different media gives two selections. On a hit
  // the prototype is ignored.
  const auto key = std::make_pair(parent, value);
  if (auto found = selections.find(key); found != selections.end()) return found->second;
  auto* made = new mediadex::Selection;  // owned through its reference count
  made->level = prototype.level;
  made->content = content;
  made->media = prototype.media;
  made->colorMode = prototype.colorMode;
  made->borderless = prototype.borderless;
  made->purpose = prototype.purpose;
  selections.emplace(key, made);
  // Both tables need the entry: selections for reuse and the final release, live for
  // liveSelection's check.
  live.insert(made);
  return made;
}

const mediadex::Pop* MDXDatabase::directPop(const unsigned char* image, long long length) {
  if (image == nullptr || length <= 0 ||
      static_cast<unsigned long long>(length) > mediadex::kMaxFileBytes)
    return nullptr;
  const std::size_t size = static_cast<std::size_t>(length);
  // The contents are hashed on each call, since a caller may refill the same buffer with another
  // header of equal length.
  const std::size_t hash =
      std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char*>(image), size));
  if (!direct || direct->bytes != image || direct->length != length || direct->hash != hash) {
    DirectImage parsed{image, length, hash, std::nullopt};
    if (auto pop = mediadex::readPop({image, size}, "image")) parsed.pop = std::move(pop).value();
    direct = std::move(parsed);
  }
  // A failed parse is remembered too, so the same bad image is not parsed again. The pointer is
  // good only until a different image is read.
  return direct->pop ? &*direct->pop : nullptr;
}
