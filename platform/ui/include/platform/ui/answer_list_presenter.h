// The presenter of a headless application program (Proofsheet,
// Pagearranger): it answers each alert from the list of button codes the
// command line gave (--answers 1000,1001: 1000 the first button), the first
// button once the list is used up or for a code the alert has no button
// for, and prints each alert as it comes, "alert: TEXT -> CODE" (TEXT the
// informative text) or, as JSON, {"alert": TEXT, "answer": CODE} on a line
// of its own. A modal window is answered with the first button's code.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/ui/presenter.h"

namespace platform::ui {

class AnswerListPresenter final : public Presenter {
 public:
  AnswerListPresenter(std::vector<long> answers, bool json) : answers_(std::move(answers)), json_(json) {}
  long runAlert(Alert& alert) override;
  long runModalWindow(Window& window) override;

 private:
  std::vector<long> answers_;
  std::size_t used_ = 0;
  bool json_;
};

// The codes of a comma-separated list ("1000,1001"); nullopt when an item
// is no whole number.
std::optional<std::vector<long>> parseAnswerList(std::string_view list);

}  // namespace platform::ui
