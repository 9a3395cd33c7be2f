// The current-settings store and the category decorator.
#include "printmodel/current_settings.h"

#include <gtest/gtest.h>

namespace {

TEST(StoreSettings, NullIsIgnoredAndTheDictionaryIsLive) {
  ZEPStoreSettings2 store;
  store.setValue(5, "KLVQMediaType");
  // A null value is dropped, not stored and not taken as a removal, so the 5 set above is still
  // there afterwards.
  store.setValue(platform::Value(), "KLVQMediaType");
  EXPECT_EQ(store.valueForKey("KLVQMediaType"), platform::Value(5));
  store.setStringValue("Letter", "PageSize");
  EXPECT_EQ(store.stringValueForKey("PageSize"), platform::Value("Letter"));
  EXPECT_TRUE(store.valueForKey("KLVQCartridge").isNull());

  // Undo as the panels do it: copy, change, hand the copy back.
  const platform::Dictionary saved = *store.currentStoredSettings();
  // The pointer leads to the store's own dictionary, so this write shows in valueForKey at once.
  // That is why saved has to be a copy: a pointer would change along with the store.
  store.currentStoredSettings()->set("KLVQMediaType", 50);
  EXPECT_EQ(store.valueForKey("KLVQMediaType"), platform::Value(50));
  store.setStoredSettings(&saved);
  EXPECT_EQ(store.valueForKey("KLVQMediaType"), platform::Value(5));
  // Null leaves the store as it is, so the two entries of the saved copy, KLVQMediaType and
  // PageSize, remain.
  store.setStoredSettings(nullptr);
  EXPECT_EQ(store.currentStoredSettings()->size(), 2u);
}

TEST(StoreSettings, DescriptionMasksThePIN) {
  ZEPStoreSettings2 store;
  store.setValue(std::int16_t{2}, "KLVQPINPrinting");
  store.setStringValue("4711", "KLVQPINPrintingValue");
  const std::string text = store.description();
  EXPECT_EQ(text.find("4711"), std::string::npos) << text;
  EXPECT_NE(text.find("KLVQPINPrintingValue = \"********\";"), std::string::npos) << text;
  // The mode key is the beginning of the masked key's name, so masking by prefix would wrongly
  // hide this 2.
  EXPECT_NE(text.find("KLVQPINPrinting = 2;"), std::string::npos) << text;
  EXPECT_TRUE(text.starts_with("{\nstoredSettings = {\n")) << text;
  EXPECT_EQ(store.stringValueForKey("KLVQPINPrintingValue"), platform::Value("4711"));

  ZEPCategorizeSettings2 category(std::make_shared<ZEPStoreSettings2>(store));
  EXPECT_EQ(category.description(), text);  // forwarded, so masked as well
}

TEST(CategorizeSettings, ForwardsStorageButNotTheReadOnlyFlag) {
  auto store = std::make_shared<ZEPStoreSettings2>();
  ZEPCategorizeSettings2 category(store);
  category.setReadOnly(true);
  EXPECT_FALSE(store->isReadOnly());
  category.setValue(3, "KLVQMediaSupply");
  EXPECT_EQ(store->valueForKey("KLVQMediaSupply"), platform::Value(3));
  // Pointers are compared here: the decorator hands out the wrapped store's dictionary itself, not
  // an equal copy.
  EXPECT_EQ(category.currentStoredSettings(), store->currentStoredSettings());

  ZEPCurrentSettings2 base;
  base.setValue(1, "KLVQCartridge");
  // The base class has no storage behind it: the value is discarded and the dictionary pointer is
  // null, so callers must check it.
  EXPECT_TRUE(base.valueForKey("KLVQCartridge").isNull());
  EXPECT_EQ(base.currentStoredSettings(), nullptr);
}

}  // namespace
