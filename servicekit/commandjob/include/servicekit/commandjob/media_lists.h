// The queue's media as the command-job receiver reads them from the queue's
// PPD and the capability accessor library: the lists of media the queue
// supports (for printing and for head alignment) with names in a chosen
// language, and the media the printer reports in its feeders turned into
// display data (bin name and kind, media type and paper size names, roll
// length and width).
//
// The queue's PPD is read through a media update manager of the queue (the
// scheduler's copy); nothing here posts or keeps state.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/value.h"
#include "platform/printing/cups_ppd.h"

class CommonAccessor;

namespace servicekit {

using Text = std::optional<std::string>;

// {MediaID32, MediaID16, DMMEDIA (when named), TOLMID} per media; none when
// the queue's media cannot be read. Module type 2 (media database): the
// header's TOLM list; 1 (command tables): the media types, without TOLM IDs.
platform::Value supportMediaArrayWithLanguage(std::int16_t modelID, const Text& queue,
                                              const Text& language);
// The media usable for head alignment (media element 1006 is 1):
// {ZEPUtilityHeadAlignmentMediaName, ...MediaTolmID, ...MediaFeeder}; none
// when no media qualifies.
platform::Value supportHeadAlignmentMediaArrayWithLanguage(std::int16_t modelID, const Text& queue,
                                                           const Text& language);

// The media's name on the PPD's media-type option (the untranslated one).
Text zepDefaultMediaNameWithMediaID(std::uint32_t mediaID, const std::string* ppdString);
// The media's translated name in a PPD language ("fr", ...).
Text zepLocalizedMediaNameWithMediaID(std::uint32_t mediaID, const Text& ppdLanguage,
                                      const std::string* ppdString);
// The media supplies (16-bit IDs) the media allows on the queue; none when
// there is none or they cannot be read.
platform::Value zepFeederArrayWithMediaID(std::int16_t modelID, const Text& queue,
                                          std::uint32_t mediaID);
// 1 for a roll supply (among the accessor's values of item 111), else 2.
int zepPaperTypeWithInputBinID(std::int16_t modelID, std::int16_t supply, ppd_file_t* ppd);
// The same through an accessor made already (2 without one).
int paperTypeOfSupply(CommonAccessor* accessor, std::int16_t supply);

// Where a command-table model's tables are found: through the queue's PPD
// (this driver's own, which names them), or by the model in the suite's
// installed data (a queue of another driver, whose PPD the tables'
// reader refuses).
enum class CommandTablesFrom { QueuePPD, InstalledModel };

// The printer's media entries ("input", "type", "size", "dtct", "len",
// "wid" texts) as display data, one entry per media whose input bin is one
// of the queue's supplies; none when the accessor or the texts cannot be
// had.
platform::Value zepLocalizedMediaArrayWithMediaParamArray(
    std::int16_t modelID, const Text& queue, const platform::Array& media,
    CommandTablesFrom tables = CommandTablesFrom::QueuePPD);

// A length in metres or millimetres as the utility shows it: no decimals
// when the first two (cut off) are zero, one when the second is, else two
// ("2m", "2.5m", "2.12m"); suffix "m" or "mm".
std::string mediaMeasureText(double value, std::string_view suffix);

}  // namespace servicekit
