// The media setting panel's decisions: the sheets' texts and what each
// result of the maintenance object leads to.
#include "caretaker/settings/media_setting_chain.h"

namespace caretaker {

namespace {

constexpr const char* kUpdate = "ZEPUtilityUpdateMediaSetting";
constexpr const char* kCorrect = "ZEPUtilityCorrectMediaSetting";

using Path = std::vector<std::string>;

// Takes the path by value, so the caller's folder stays as it was and can be extended again for
// the buttons.
Path with(Path path, const char* last) {
  path.emplace_back(last);
  return path;
}

// A sheet whose buttons' paths are the message's with the last key
// replaced ("GuideMsg" -> "GuideBtnOK", "GuideBtnCancel").
MediaSheetTexts sameFolder(const Path& folder, const char* messageKey, bool withCancel) {
  MediaSheetTexts texts{with(folder, messageKey), with(folder, "GuideBtnOK"), std::nullopt};
  if (withCancel) texts.cancel = with(folder, "GuideBtnCancel");
  return texts;
}

}  // namespace

MediaSheetTexts mediaSheetTexts(MediaSheet sheet) {
  // The folders follow the texts, not the steps of the chain: the two sheets that answer a check
  // for updates, UpToDate and UpdateOffered, lie in the update folder.
  const Path check{kUpdate, "ZEPUtilityCheckUpdateMedia"};
  const Path update{kUpdate, "ZEPUtilityUpdateMedia"};
  // The three ends of an update share this folder and its OK text and differ only in the last key
  // of the message.
  const Path updateEnd = with(update, "EndUpdateGuide");
  const Path checkCorrect{kCorrect, "ZEPUtilityCheckCorrectMedia"};
  const Path correct{kCorrect, "ZEPUtilityCorrectMedia"};
  switch (sheet) {
    case MediaSheet::UpdateCheck: return sameFolder(check, "GuideMsg", true);
    case MediaSheet::UpToDate: return sameFolder(with(update, "UpdateOffGuide"), "GuideMsg", false);
    case MediaSheet::UpdateOffered:
      return sameFolder(with(update, "UpdateOnGuide"), "GuideMsg", true);
    case MediaSheet::UpdateFinished: return sameFolder(updateEnd, "GuideMsg", false);
    case MediaSheet::NothingToUpdate: return sameFolder(updateEnd, "NoMedia", false);
    case MediaSheet::UpdateFailed: return sameFolder(updateEnd, "AlertMessage", false);
    // Here "AlertMessage" is a folder with its own "GuideMsg", whereas for the failed sheets it is
    // the message key itself.
    case MediaSheet::NoMediaToCorrect:
      return sameFolder(with(checkCorrect, "AlertMessage"), "GuideMsg", false);
    case MediaSheet::ProfilesComplete:
      return sameFolder(with(checkCorrect, "UpdateOffGuide"), "GuideMsg", false);
    case MediaSheet::CorrectionOffered:
      return sameFolder(with(checkCorrect, "UpdateOnGuide"), "GuideMsg", true);
    case MediaSheet::CorrectionDone: return sameFolder(correct, "GuideMsg", false);
    case MediaSheet::CorrectionFailed: return sameFolder(correct, "AlertMessage", false);
  }
  // Each sheet returns from the switch, so only a value outside the enumeration gets here. Leaving
  // out a default lets the compiler warn when a new sheet has no case.
  return {};
}

// Only 256 closes a launch's window without a sheet; when there is a sheet, the window waits for
// that sheet to end.
MediaUpdateEnd mediaUpdateEnd(std::uint32_t result) {
  switch (result) {
    case 0: return {MediaSheet::UpdateFinished, false};
    case 1: return {std::nullopt, false};  // the authorisation was refused
    case 128: return {MediaSheet::NothingToUpdate, false};
    case 256: return {std::nullopt, true};  // the user cancelled the authorisation
    default: return {MediaSheet::UpdateFailed, false};
  }
}

// Unlike an update, a correction has no case for 128, which therefore counts as failed, and 256
// leads to nothing at all because no launch window is involved.
std::optional<MediaSheet> mediaCorrectionEnd(std::uint32_t result) {
  switch (result) {
    case 0: return MediaSheet::CorrectionDone;
    case 1:
    case 256: return std::nullopt;
    default: return MediaSheet::CorrectionFailed;
  }
}

MediaCorrectionStart mediaCorrectionStart(const platform::Value& correctMediaDictionary) {
  if (!correctMediaDictionary.isDictionary()) return {MediaSheet::ProfilesComplete, {}};
  // Comes before the array is looked at, so a number of 1 wins even if orders are present.
  if (correctMediaDictionary["ICCOrder_Number"].intValue() == 1)
    return {MediaSheet::NoMediaToCorrect, {}};
  const platform::Value& orders = correctMediaDictionary["ICCOrder_Array"];
  if (const platform::Array* entries = orders.asArray()) {
    for (const platform::Value& entry : *entries) {
      const std::int64_t order = entry["Order"].intValue();
      // One entry with order 1 or 2 is enough, and the whole array goes along: orders of 0, 2 and
      // 5 stop at the second entry and hand over all three.
      if (order == 1 || order == 2) return {MediaSheet::CorrectionOffered, orders};
    }
  }
  // Reached when there is no array, an empty one, or one without an order of 1 or 2.
  return {MediaSheet::ProfilesComplete, {}};
}

}  // namespace caretaker
