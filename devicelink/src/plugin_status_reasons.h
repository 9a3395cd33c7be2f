// Outside the command filter no scheduler reads the status notification's
// "STATE:" and "ATTR:" lines: the plug-in keeps the printer-state reasons
// and the ink marker names those lines would set on the queue itself, and
// posts them with a completed status read (the maintenance framework reads
// its values from them, as it reads the queue's reasons and marker names on
// the command-job path). Nothing of it reaches standard error, which is a
// person's terminal there.
#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace devicelink {

class PluginStatusReasons {
 public:
  // One status line: "STATE: +a,b" adds reasons, "STATE: -a,b" removes
  // them, "STATE: none" removes all; "ATTR: marker-names=..." replaces the
  // marker names; other lines (other attributes, INFO:) carry nothing that
  // is posted.
  void applyLine(std::string_view line);
  // The reasons, in the order they were first set.
  std::vector<std::string> reasons() const;
  // The ink marker names of the last "marker-names" attribute.
  std::vector<std::string> markerNames() const;

 private:
  void applyAttributes(std::string_view text);

  mutable std::mutex lock_;
  std::vector<std::string> reasons_;
  std::vector<std::string> markerNames_;
};

}  // namespace devicelink
