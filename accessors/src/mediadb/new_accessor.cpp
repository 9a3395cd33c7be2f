// NewAccessor: composition, initialisation, media identities and the tree.
#include "new_accessor.h"

#include <cstring>
#include <utility>

#include "../backends.h"
#include "accessors/accessor_status.h"
#include "accessors/pop_header_accessor_factory.h"
#include "printercore/media_ids.h"

using accessors::ListName;
using accessors::SharedMediaDatabase;
using namespace accessors::mediadb;

namespace {

// Clearing the pointer makes a second call on the same node harmless, and nodes that were never
// built are skipped.
void releaseNode(TreeNode& node) {
  if (node.selection != nullptr) MDXRelease(node.selection);
  node.selection = nullptr;
}

// Stores the selection of a node (keeping a reference) and what the next
// level allows; the children start unbuilt, one per listed ID.
template <class Node, class Record, class Translate>
int storeNode(Node& node, MDXSelection selection, bool queried, const Record& record,
              Translate translate) {
  // The selection is stored before either check, so the destructor also releases it for a node
  // whose query failed or came back empty.
  node.selection = MDXRetain(selection);
  if (!queried) return kQueryFailed;
  if (record.count == 0) return kNoValues;
  node.defaultValue = translate(record.defaultValue);
  // A count larger than the record's array is cut to the array's size, so the loop stays inside
  // it.
  const std::size_t n = std::min<std::size_t>(record.count, std::size(record.values));
  for (std::size_t i = 0; i < n; ++i) node.list.push_back(translate(record.values[i]));
  // Node types without a children member, the last level of the tree, skip this step and keep only
  // their list of values.
  if constexpr (requires { node.children; }) {
    for (std::int16_t id : node.list) {
      typename decltype(node.children)::value_type child;
      child.id = id;
      node.children.push_back(std::move(child));
    }
  }
  return 0;
}

// Returns the first match, so if two database IDs translate to the same value, the earlier child
// is used. The result is an index, with -1 for none.
template <class Node>
int findChild(std::vector<Node>& nodes, std::int16_t id) {
  for (std::size_t i = 0; i < nodes.size(); ++i)
    if (nodes[i].id == id) return static_cast<int>(i);
  return -1;
}

}  // namespace

namespace accessors {
std::unique_ptr<CommonAccessor> newMediaDatabaseAccessor(SharedMediaDatabase database) {
  return std::make_unique<NewAccessor>(std::move(database));
}
}  // namespace accessors

NewAccessor::~NewAccessor() {
  // The database closes first; the selections the tree retained stay valid
  // until released here.
  database_.reset();
  // Works from the innermost level outwards, so a node's selection is released only after those
  // filtered from it.
  for (MediaInfo& media : mediaList_) {
    for (ColorModeInfo& color : media.children) {
      for (BorderlessInfo& margin : color.children) {
        for (PurposeInfo& purpose : margin.children) releaseNode(purpose);
        releaseNode(margin);
      }
      releaseNode(color);
    }
    releaseNode(media);
  }
}

// The database is opened while the argument is evaluated, so on a failed open its status passes
// straight through and no tables are created.
int NewAccessor::initializeParts(std::int16_t modelID, int openStatus) {
  if (openStatus != 0) return openStatus;
  tables_ = std::make_unique<MiniComComAccessor>();
  if (const int status = tables_->Initialize(modelID); status != 0) return status;
  return 0;
}

// The order matters: readMediaList uses both the tables and the header accessor, so it has to come
// last. The flag true asks the header for its list by model ID.
int NewAccessor::Initialize(std::int16_t modelID, const char** files, unsigned long fileCount) {
  modelID_ = modelID;
  database_ = std::make_unique<MDXAccessor>();
  if (const int status = initializeParts(modelID, database_->Initialize(files, fileCount)))
    return status;
  header_ = POPHeaderAccessorFactory::POPHeaderAccessorInstance(files, fileCount, modelID);
  if (!header_) return -1;
  return readMediaList(true);
}

// Works like the file variant but starts from a PPD. A database handed over earlier is preferred
// to opening the PPD's own, and the media list is read without the model ID.
int NewAccessor::Initialize(std::int16_t modelID, ppd_file_t* ppd) {
  modelID_ = modelID;
  ppd_ = ppd;
  // The PPD's database is opened once, for this accessor and its header
  // accessor alike (opening parses every media block of the PPD).
  SharedMediaDatabase database =
      sharedDatabase_ != nullptr ? sharedDatabase_ : adoptDatabase(MDXOpenWithPPD(ppd));
  database_ = std::make_unique<MDXAccessor>();
  if (const int status = initializeParts(modelID, database_->Initialize(database))) return status;
  header_ = POPHeaderAccessorFactory::POPHeaderAccessorInstance(ppd, database);
  if (!header_) return -1;
  return readMediaList(false);
}

// Here the database still comes from the files, while the header accessor reads the image.
int NewAccessor::Initialize(std::int16_t modelID, const char** files, unsigned long fileCount,
                            unsigned char* image, long long imageLength) {
  modelID_ = modelID;
  imageFlag_ = true;
  database_ = std::make_unique<MDXAccessor>();
  if (const int status = initializeParts(modelID, database_->Initialize(files, fileCount)))
    return status;
  header_ = POPHeaderAccessorFactory::POPHeaderAccessorInstance(image, imageLength, modelID);
  if (!header_) return -1;
  return readMediaList(true);
}

// Sets up the ID table, empty caches and zeroed parameter blocks, then makes one tree node per
// media ID. The nodes hold only the ID at this point; GetMDXMediaInfo fills each one when it is
// first asked for.
int NewAccessor::readMediaList(bool withModel) {
  rval_ = tables_->DoGetRVAL();
  ids_ = std::make_unique<MDXComComIDTable>();
  defaults_.clear();
  available_.clear();
  parameters_ = std::make_unique<QkParm>();
  std::memset(parameters_.get(), 0, sizeof(QkParm));
  device_ = std::make_unique<QKDEVICE2>();
  std::memset(device_.get(), 0, sizeof(QKDEVICE2));
  device_->marker = -1;
  cacheFlag_ = 1;

  // Element 0 of the ID list is the count and the entries start at 1, hence one element more than
  // kMaxMedia.
  std::vector<ListName> names(kMaxMedia + 1);
  std::vector<unsigned int> ids32(kMaxMedia + 1, 0);
  std::vector<std::int16_t> ids16(kMaxMedia + 1, 0);
  const int status =
      withModel ? header_->GetTOLMIDListWithModelID(names.data(), ids32.data(), ids16.data())
                : header_->GetTOLMIDList(names.data(), ids16.data());
  // A negative count is treated as 0 and a large one is cut to kMaxMedia. With ids16 = {2, 7, 9}
  // the nodes get the IDs 7 and 9.
  const std::size_t count = std::min<std::size_t>(ids16[0] > 0 ? ids16[0] : 0, kMaxMedia);
  for (std::size_t i = 1; i <= count; ++i) {
    MediaInfo media;
    media.id = ids16[i];
    mediaList_.push_back(std::move(media));
  }
  // The status is returned after the nodes are made, so a failing header call can still leave
  // media in the list.
  return status;
}

// Before Initialize there are no tables, and the answer is an empty record. Otherwise it is a copy
// whose pointers lead to the shared buffers, so the next query changes what they show.
tagRVAL NewAccessor::GetRVAL() {
  return tables_ ? tables_->DoGetRVAL() : tagRVAL{0, nullptr, nullptr};
}

// ---------------------------------------------------------------------------
// Media identities

int NewAccessor::GetTOLMIDOfComComID(std::int16_t mediaType, char* tolmID) {
  // Converts in two steps, from the 16-bit ID to the 32-bit one and from there to the name, which
  // is written straight into tolmID. The buffer must hold kListNameSize characters.
  if (tolmID == nullptr) return kNotFound;
  ZEPMediaID2Record pair{mediaType, 0};
  if (ZEPUtilsConvertMediaID2(ppd_, &pair, 1) == 0) {
    ZEPMediaIDRecord record{tolmID, accessors::kListNameSize, pair.mediaID32};
    if (ZEPUtilsConvertMediaID(ppd_, &record, 1) == 0) return 0;
  }
  // With a PPD the conversion above is final. Only without one is the header's own list searched
  // for a custom media type.
  if (ppd_ != nullptr) return kNotFound;
  return GetTOLMIDOfCustomID(mediaType, tolmID);
}

int NewAccessor::GetTOLMIDOfCustomID(std::int16_t mediaType, char* tolmID) {
  if (!header_ || tolmID == nullptr) return kNotFound;
  // The list writes its names up to its count: 16 KB need no clearing.
  const auto names = std::make_unique_for_overwrite<ListName[]>(kMaxMedia + 1);
  std::vector<unsigned int> ids32(kMaxMedia + 1, 0);
  std::vector<std::int16_t> ids16(kMaxMedia + 1, 0);
  const int status = header_->GetTOLMIDListWithModelID(names.get(), ids32.data(), ids16.data());
  // Names beyond this count were never written and hold undefined bytes, so the search must not
  // run past it.
  const int count = std::min<int>(ids16[0], static_cast<int>(kMaxMedia));
  for (int i = 1; i <= count; ++i) {
    if (ids16[i] == mediaType) {
      std::memcpy(tolmID, names[i], accessors::kListNameSize);
      // The status of the list call is passed on even though the ID was found, so tolmID can be
      // filled while the result is nonzero.
      return status;
    }
  }
  return kNotFound;
}

int NewAccessor::GetComComIDOfTOLMID(std::int16_t* mediaType, char* tolmID) {
  if (mediaType == nullptr || tolmID == nullptr) return kNotFound;
  ZEPMediaIDRecord record{tolmID, accessors::kListNameSize, 0};
  // The reverse direction, selected by the last argument 0: name to 32-bit ID, then 32-bit to
  // 16-bit ID. If only the second step fails, the header's list is searched for the 32-bit ID.
  if (ZEPUtilsConvertMediaID(nullptr, &record, 0) != 0) return kNotFound;
  ZEPMediaID2Record pair{0, record.mediaID};
  if (ZEPUtilsConvertMediaID2(nullptr, &pair, 0) == 0) {
    *mediaType = pair.mediaID16;
    return 0;
  }
  if (!header_) return kNotFound;
  std::vector<ListName> names(kMaxMedia + 1);
  std::vector<unsigned int> ids32(kMaxMedia + 1, 0);
  std::vector<std::int16_t> ids16(kMaxMedia + 1, 0);
  if (header_->GetTOLMIDList(names.data(), ids32.data(), ids16.data()) != 0) return kNotFound;
  const int count = std::min<int>(ids16[0], static_cast<int>(kMaxMedia));
  for (int i = 1; i <= count; ++i) {
    if (ids32[i] == record.mediaID) {
      *mediaType = ids16[i];
      break;
    }
  }
  return 0;
}

// ---------------------------------------------------------------------------
// The tree

int NewAccessor::GetMDXMediaInfo(std::int16_t mediaType) {
  // Finds the node for a media type and, on first use, builds it: the name selects the media in
  // the database, and the colour modes found there become its children. The result is an index,
  // and 0 is a valid one, so callers must test for a negative value.
  const int index = findChild(mediaList_, mediaType);
  if (index < 0) return -1;
  MediaInfo& node = mediaList_[static_cast<std::size_t>(index)];
  // A stored selection marks a node as built, which spares the database queries on later calls.
  if (node.selection != nullptr) return index;
  ListName keyword{};
  if (GetTOLMIDOfComComID(mediaType, keyword) != 0) return -1;
  MDXSelection selection = database_->GetMDXFilterMedia(keyword);
  if (selection == nullptr) return -1;  // unbuilt: tried again next time
  _tagMDXAvailableColorMode record{};
  const bool queried = database_->GetMediaInfoColorMode(selection, &record);
  const int status = storeNode(node, selection, queried, record,
                               [&](std::int32_t id) { return ids_->GetComComColorModeID(id); });
  return status != 0 ? status : index;
}

// Filters within the media's selection, so the media node must have been built by GetMDXMediaInfo
// first. The colour mode goes to the database as its own ID, and the margin types that come back
// are translated the other way.
int NewAccessor::GetMDXColorModeInfo(MediaInfo& media, std::int16_t colorMode) {
  const int index = findChild(media.children, colorMode);
  if (index < 0) return -1;
  ColorModeInfo& node = media.children[static_cast<std::size_t>(index)];
  if (node.selection != nullptr) return index;
  MDXSelection selection =
      database_->GetMDXFilterColorMode(media.selection, ids_->GetMDXColorModeID(colorMode));
  if (selection == nullptr) return -1;
  _tagMDXAvailableBorderless record{};
  const bool queried = database_->GetMDXGetAvailableBorderless(selection, &record);
  const int status = storeNode(node, selection, queried, record,
                               [&](std::int32_t id) { return ids_->GetComComMarginTypeID(id); });
  return status != 0 ? status : index;
}

// Same pattern one level down: the colour mode's selection is narrowed by margin type, and the
// children are the print purposes.
int NewAccessor::GetMDXBorderlessInfo(ColorModeInfo& colorMode, std::int16_t margin) {
  const int index = findChild(colorMode.children, margin);
  if (index < 0) return -1;
  BorderlessInfo& node = colorMode.children[static_cast<std::size_t>(index)];
  if (node.selection != nullptr) return index;
  MDXSelection selection =
      database_->GetMDXFilterBorderless(colorMode.selection, ids_->GetMDXMarginTypeID(margin));
  if (selection == nullptr) return -1;
  _tagMDXAvailablePrintPurpose record{};
  const bool queried = database_->GetMDXGetAvailablePrintPurpose(selection, &record);
  const int status = storeNode(node, selection, queried, record,
                               [&](std::int32_t id) { return ids_->GetComComPrintPurposeID(id); });
  return status != 0 ? status : index;
}

// The last level with a selection. The qualities are stored as a plain list of values, and their
// details are read from the database when an item needs them.
int NewAccessor::GetMDXPurposeInfo(BorderlessInfo& margin, std::int16_t purpose) {
  const int index = findChild(margin.children, purpose);
  if (index < 0) return -1;
  PurposeInfo& node = margin.children[static_cast<std::size_t>(index)];
  if (node.selection != nullptr) return index;
  MDXSelection selection =
      database_->GetMDXFilterPrintPurpose(margin.selection, ids_->GetMDXPrintPurposeID(purpose));
  if (selection == nullptr) return -1;
  _tagMDXAvailablePrintQuality record{};
  const bool queried = database_->GetMDXGetAvailablePrintQuality(selection, 0, &record);
  const int status = storeNode(node, selection, queried, record,
                               [&](std::int32_t id) { return ids_->GetComComPrintQualityID(id); });
  return status != 0 ? status : index;
}

// Resolves four given values to their nodes, building missing ones on the way. No defaults are
// used: a value that is not listed ends the walk with kNotFound, whatever the level's own status
// was. The path then keeps the levels reached so far, so it should be used only after a result of
// 0.
int NewAccessor::walk(std::int16_t mediaType, std::int16_t grayScale, std::int16_t marginType,
                      std::int16_t purpose, Path* path) {
  const int m = GetMDXMediaInfo(mediaType);
  if (m < 0) return kNotFound;
  // The path holds pointers into the tree's vectors, which stay valid only as long as those
  // vectors do not grow.
  path->media = &mediaList_[static_cast<std::size_t>(m)];
  const int c = GetMDXColorModeInfo(*path->media, grayScale == 3 ? 1 : grayScale);
  if (c < 0) return kNotFound;
  path->colorMode = &path->media->children[static_cast<std::size_t>(c)];
  const int b = GetMDXBorderlessInfo(*path->colorMode, marginType);
  if (b < 0) return kNotFound;
  path->margin = &path->colorMode->children[static_cast<std::size_t>(b)];
  const int p = GetMDXPurposeInfo(*path->margin, purpose);
  if (p < 0) return kNotFound;
  path->purpose = &path->margin->children[static_cast<std::size_t>(p)];
  return 0;
}
