/*
 * Checks the reference counting of TZEPIOBase: an object starts with one reference, and the
 * Release that brings the count to zero deletes it. Counted's destructor sets a flag owned by the
 * test, so the deletion can still be seen once the object is gone.
 */
#include <gtest/gtest.h>
#include <printerio/TZEPIOBase.h>

namespace printerio {
namespace {

class Counted : public TZEPIOBase {
 public:
  explicit Counted(bool* destroyed) : destroyed_(destroyed) {}

 protected:
  ~Counted() override { *destroyed_ = true; }

 private:
  bool* destroyed_;
};

TEST(ReferenceCount, ReleaseDeletesWhenTheLastReferenceGoes) {
  bool destroyed = false;
  // Detach hands the holder's reference to the test, which must then release it by hand.
  Counted* object = ZEPIOMake<Counted>(&destroyed).Detach();
  EXPECT_EQ(object->GetRetainCount(), 1);
  EXPECT_EQ(object->Retain(), object);
  EXPECT_EQ(object->GetRetainCount(), 2);
  EXPECT_EQ(object->Release(), 1);
  EXPECT_FALSE(destroyed);
  EXPECT_EQ(object->Release(), 0);
  EXPECT_TRUE(destroyed);
}

TEST(ReferenceCount, HoldersShareAndGiveBackTheirReferences) {
  bool destroyed = false;
  {
    ZEPIORef<Counted> owner = ZEPIOMake<Counted>(&destroyed);
    {
      ZEPIORef<Counted> session = ZEPIORef<Counted>::Share(owner.get());
      ZEPIORef<Counted> copy = session;
      EXPECT_EQ(owner->GetRetainCount(), 3);
    }
    EXPECT_EQ(owner->GetRetainCount(), 1);
    EXPECT_FALSE(destroyed);
  }
  EXPECT_TRUE(destroyed);
}

}  // namespace
}  // namespace printerio
