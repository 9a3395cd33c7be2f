/*
 * Builds one readable sentence for each thing a printer queue's PPD lacks for command jobs: first
 * the filter, then the suite's keywords. The two tests are independent, so one queue can yield
 * both sentences. An empty list means nothing is lacking or the PPD could not be judged, as with
 * no path or a failed open.
 */
#include "caretaker/command_job_queue_check.h"

#include "printercore/command_job_queue.h"
#include "printercore/ppd.h"

namespace caretaker {

std::vector<std::string> commandJobQueueLacks(const VQUtilityPrinterModel& model) {
  if (!model.zep_ppdFilePath) return {};
  platform::ppd::File ppd = platform::ppd::open(model.zep_ppdFilePath->c_str());
  // A queue of another driver is served by direct control, which needs
  // neither.
  if (!ppd || !VQUtilsIsCUPSPPD(ppd.get())) return {};
  // A model without a queue name still gets its sentences, with empty quotes.
  const std::string queue = "the PPD of the queue \"" + model.zep_queName.value_or("") + "\"";
  std::vector<std::string> lacks;
  if (!printercore::ppdNamesCommandFilter(ppd.get())) {
    lacks.push_back(queue + " names no filter for maintenance commands (*cupsFilter for " +
                    printercore::kCommandJobFormat + "): its maintenance requests are not sent");
  }
  const std::vector<std::string> keywords = printercore::commandJobQueueKeywordsLacked(ppd.get());
  if (!keywords.empty()) {
    lacks.push_back(queue + " lacks the suite's keywords " + printercore::joinedKeywords(keywords) +
                    ": without them a network printer's status counts as unreadable and no "
                    "media or feeder names are shown");
  }
  return lacks;
}

}  // namespace caretaker
