// Items of the medium and the paper besides the media type (4) and the
// custom paper size (119 to 121, built_items.h): the printer's own media
// type (40), the paper size (11) and the media of the two sides of a
// postcard (91, 92).
#pragma once

#include "items/item_class.h"

// Item 40: whether the printer senses the media type itself (0 or 1, the
// job ticket's KLVQMediaSense). The switch is free only for the medium whose
// 16-bit media ID is 0; for any other medium it is fixed at 0.
class Item_USEPRINTERMEDIATYPE2 final : public OfferedOnlyItem2 {
 public:
  std::int64_t OnGetSize(optionhub::StatusToken* error) override;
  std::int64_t OnGetCount(optionhub::StatusToken* error) override;
  ItemAnswer2 OnGetItem(optionhub::StatusToken* error) override;
  void OnSetItem(const platform::Value& value, optionhub::StatusToken* error) override;
  platform::Value OnEnumItems(optionhub::StatusToken* error) override;
  platform::Value OnGetDefault(optionhub::StatusToken* error) override;
};

// Item 11: the paper size (paper-size IDs) among those the PPD and the
// current settings offer. A request for a paper the printer offers only
// under its substitute (51 served by 55) keeps the request in the job
// ticket (kKLVQPaperSizeSettingForExtDDI) and the substitute in the page
// format, and the get answers the request.
class Item_DMPAPERSIZEID2 final : public OfferedOnlyItem2 {
 public:
  std::int64_t OnGetSize(optionhub::StatusToken* error) override;
  std::int64_t OnGetCount(optionhub::StatusToken* error) override;
  ItemAnswer2 OnGetItem(optionhub::StatusToken* error) override;
  void OnSetItem(const platform::Value& value, optionhub::StatusToken* error) override;
  platform::Value OnEnumItems(optionhub::StatusToken* error) override;
  platform::Value OnEnumItemNames(optionhub::StatusToken* error) override;
  platform::Value OnGetDefault(optionhub::StatusToken* error) override;
};

// Items 91 and 92: the media allowed for the address side and the contents
// side of a postcard that the current settings also allow; read only.
class PostcardSideItem : public OfferedOnlyItem2 {
 public:
  std::int64_t OnGetSize(optionhub::StatusToken* error) override;
  std::int64_t OnGetCount(optionhub::StatusToken* error) override;
  platform::Value OnEnumItems(optionhub::StatusToken* error) override;
  platform::Value OnEnumItemNames(optionhub::StatusToken* error) override;
  platform::Value OnGetDefault(optionhub::StatusToken* error) override;

 protected:
  using MediaList = printmodel::NumberList (ZEPPrintCapabilities_ddi2::*)() const;
  using DefaultMedium = printmodel::Number (ZEPPrintCapabilities_ddi2::*)() const;
  PostcardSideItem(MediaList postcardMedia, DefaultMedium defaultMedium)
      : postcardMedia_(postcardMedia), defaultMedium_(defaultMedium) {}

 private:
  // The postcard media the media list also holds, in the postcard list's
  // order, with their positions in the media list; NO when either list is
  // missing.
  bool allowedPostcardMedia(std::vector<std::int64_t>* media,
                            std::vector<std::size_t>* positions) const;
  MediaList postcardMedia_;
  DefaultMedium defaultMedium_;
};
class Item_HAGAKIMEDIA_ADDRESSSIDE2 final : public PostcardSideItem {
 public:
  Item_HAGAKIMEDIA_ADDRESSSIDE2()
      : PostcardSideItem(&ZEPPrintCapabilities_ddi2::mediaTypesAvailableForPostCardAddress,
                         &ZEPPrintCapabilities_ddi2::defMediaTypeAvailableForPostCardAddress) {}
};
class Item_HAGAKIMEDIA_CONTENTSSIDE2 final : public PostcardSideItem {
 public:
  Item_HAGAKIMEDIA_CONTENTSSIDE2()
      : PostcardSideItem(&ZEPPrintCapabilities_ddi2::mediaTypesAvailableForPostCardContents,
                         &ZEPPrintCapabilities_ddi2::defMediaTypeAvailableForPostCardContents) {}
};
