// The older interface's items of automatic duplex printing and binding
// (41, 44, 62), disc printing (34, 48) and postcard media (91, 92).
#pragma once

#include "v1/items/item_class.h"

// Item 41: automatic duplex printing on (1) or off (0).
class Item_DUPLEX final : public ExtDDIItemClass {
 public:
  V1_ITEM_OPERATIONS_ALL
};

// Binding is not available with borders off and duplex printing off, nor
// from supply 26; with one of the three settings missing it is unknown.
enum class Binding { Unknown, Available, NotAvailable };

// Item 44: the binding side (KLVQStapleSide 1 to 4 as items 0 to 3).
class Item_BINDDIRECT final : public ExtDDIItemClass {
 public:
  V1_ITEM_OPERATIONS_ALL

 private:
  Binding binding() const;
};

// Item 62: the binding margin, 0 to 3000, not available borderless or
// from supply 26.
class Item_BINDINGMARGIN final : public OfferedOnlyItem {
 public:
  std::int64_t OnGetSize(optionhub::StatusToken* error) override;
  std::int64_t OnGetCount(optionhub::StatusToken* error) override;
  ItemAnswer OnGetItem(optionhub::StatusToken* error) override;
  void OnSetItem(const platform::Value& value, optionhub::StatusToken* error) override;
  platform::Value OnGetDefault(optionhub::StatusToken* error) override;

 private:
  // NO, with "not available", when binding margins cannot be used.
  bool available(optionhub::StatusToken* error) const;
};

// Item 34: the media of disc printing.
class Item_CDRPRINT_AVAILABLE_MEDIATYPE final : public OfferedOnlyItem {
 public:
  std::int64_t OnGetSize(optionhub::StatusToken* error) override;
  std::int64_t OnGetCount(optionhub::StatusToken* error) override;
  platform::Value OnEnumItems(optionhub::StatusToken* error) override;
  platform::Value OnEnumItemNames(optionhub::StatusToken* error) override;
};

// Item 48: the first disc tray size the PPD offers, with the tray's form.
class Item_CDRPRINT_TRAYSIZEINFO final : public OfferedOnlyItem {
 public:
  std::int64_t OnGetSize(optionhub::StatusToken*) override { return 20; }
  std::int64_t OnGetCount(optionhub::StatusToken*) override { return 1; }
  ItemAnswer OnGetItem(optionhub::StatusToken* error) override;
};

// Items 91 and 92: the postcard media of one side among the media types.
class PostcardMediaItem : public OfferedOnlyItem {
 public:
  std::int64_t OnGetSize(optionhub::StatusToken*) override { return 4; }
  std::int64_t OnGetCount(optionhub::StatusToken* error) override;
  platform::Value OnEnumItems(optionhub::StatusToken* error) override;
  platform::Value OnEnumItemNames(optionhub::StatusToken* error) override;
  platform::Value OnGetDefault(optionhub::StatusToken* error) override;

 protected:
  virtual printmodel::NumberList sideMedia() const = 0;
  virtual printmodel::Number sideDefault() const = 0;
};
class Item_HAGAKIMEDIA_ADDRESSSIDE final : public PostcardMediaItem {
 protected:
  printmodel::NumberList sideMedia() const override {
    return zepPrintCapabilities->mediaTypesAvailableForPostCardAddress();
  }
  printmodel::Number sideDefault() const override {
    return zepPrintCapabilities->defMediaTypeAvailableForPostCardAddress();
  }
};
class Item_HAGAKIMEDIA_CONTENTSSIDE final : public PostcardMediaItem {
 protected:
  printmodel::NumberList sideMedia() const override {
    return zepPrintCapabilities->mediaTypesAvailableForPostCardContents();
  }
  printmodel::Number sideDefault() const override {
    return zepPrintCapabilities->defMediaTypeAvailableForPostCardContents();
  }
};
