#include "commandforge/print_job_documents.h"

#include "CommandResources.h"
#include "ZEPUtilityQKLCmdCreator.h"

namespace commandforge {
namespace {

// The creator needs no table for these two documents, and any model ID will do.
ZEPUtilityQKLCmdCreator& printJobCreator() {
  static const auto instance = ZEPUtilityQKLCmdCreator::initWithModelID(0, CommandResources({}));
  return *instance;
}

std::string documentText(const platform::Value& command) {
  const std::string* text = command.asString();
  return text ? *text : std::string();
}

}  // namespace

std::string printJobStartDocument(const platform::Dictionary& request) {
  return documentText(printJobCreator().commandStartJob(&request));
}

std::string printJobEndDocument() {
  const platform::Dictionary request;
  return documentText(printJobCreator().commandEndJob(&request));
}

}  // namespace commandforge
