// The base command creator: it holds a command table and the printer
// information, and answers nothing to every command. The framed-text and
// XML creators answer the commands their printers take.
#pragma once

#include <commandforge/ZEPUtilityPrtCommand.h>

#include <cstdint>
#include <memory>
#include <optional>

#include "ZEPUtilityPrinterInfo.h"
#include "command_list.h"

namespace commandforge {

class ZEPUtilityCmdCreator : public ZEPUtilityPrtCommand {
 public:
  // An empty base creator: no resources, no printer information.
  static std::shared_ptr<ZEPUtilityCmdCreator> initWithModelID();

  bool initWithModelID(std::int16_t) override { return true; }
  void loadInformation() override {}
  void releaseInformation() override {}

#define ZEP_ANSWER_NOTHING(name) \
  Command name() override { return nullptr; }
  ZEP_PLAIN_COMMANDS(ZEP_ANSWER_NOTHING)
#undef ZEP_ANSWER_NOTHING
#define ZEP_ANSWER_NOTHING(name) \
  Command name(Request) override { return nullptr; }
  ZEP_REQUEST_COMMANDS(ZEP_ANSWER_NOTHING)
#undef ZEP_ANSWER_NOTHING

  const ZEPUtilityPrinterInfo* printerInfo() const { return printerInfo_.get(); }

 protected:
  ZEPUtilityCmdCreator() = default;
  ZEPUtilityCmdCreator(std::optional<platform::Dictionary> commandInfo,
                       std::shared_ptr<ZEPUtilityPrinterInfo> printerInfo)
      : commandInfo_(std::move(commandInfo)), printerInfo_(std::move(printerInfo)) {}

  // The command table's entry for key; null when the table is absent.
  const platform::Value& commandObjectForKey(std::string_view key) const {
    return commandInfo_ ? commandInfo_->get(key) : platform::Value::null();
  }

 private:
  std::optional<platform::Dictionary> commandInfo_;
  std::shared_ptr<ZEPUtilityPrinterInfo> printerInfo_;
};

}  // namespace commandforge
