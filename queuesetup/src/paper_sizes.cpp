// The page-size block: PageSize, PageRegion, ImageableArea, PaperDimension,
// the custom page size and the page-size categories.
#include "queuesetup/paper_sizes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "failure_report.h"
#include "platform/core/paper_units.h"
#include "printercore/paper.h"
#include "queuesetup/text_encoding.h"
#include "writers.h"

namespace queuesetup {

namespace {

// AutoSetupBorderlessSizes reads this status as an empty result; other non-zero statuses there are
// returned as errors.
constexpr int kMediaDatabaseSettingNotOffered = -3003;
// Name types for the paper table lookup. The oversize variant has no constant here, because its
// type is read from context->oversizeKind at run time.
constexpr int kNameStandard = 0, kNameSheet = 1, kNameBorderless = 2;

// One margin record in the hundredths that points() converts. top and left are measured from the
// upper left corner of the sheet, so the lower edge is derived as height - top - printableHeight.
// A default record is all zeros, which insidePaper rejects.
struct Margins {
  std::int64_t width = 0, height = 0, top = 0, left = 0, printableWidth = 0, printableHeight = 0;
  bool valid = false;
};

// The driver's limits for custom sizes, with the margins looked up for the smallest one, minWidth
// by minHeight.
struct CustomSize {
  std::int64_t minWidth = 0, maxWidth = 0, minHeight = 0, maxHeight = 0;
  Margins margins;
};

// PageSize, ImageableArea, PaperDimension and the custom limits share this conversion, so one
// paper prints the same two decimals on each of its lines.
float points(std::int64_t hundredths) {
  return platform::units::pointsFromHundredthsSingle(hundredths);
}

// A named variant of a paper: the PPD name and its size.
struct PaperName {
  std::string name;
  std::int64_t width = 0, height = 0;
};

// Returns nothing when the table has no entry or no name for this paper, type and model. The size
// and area writers take that as "variant does not exist" and skip it, while categoryLine and the
// constraints writer treat it as a failure.
std::optional<PaperName> paperName(AutoSetupContext* context, std::int16_t id, int nameType) {
  QKPaper paper{};
  const bool marginVariant = isSystemAtLeast(10, 6, 0);
  // The name type selects the paper table's margin kind; the lookup flag the
  // model's own names.
  if (QKPaperFindWithQKPaperSizeAndPaperNameTypeAndModelIDAndMargin(
          id, &paper, static_cast<std::int16_t>(nameType), marginVariant ? 1 : 0,
          context->modelID) != 0 ||
      paper.name == nullptr)
    return std::nullopt;
  // The name is copied into a std::string, so the result does not depend on the local table
  // record.
  return PaperName{paper.name, paper.width, paper.height};
}

// Prefers output type 2 when the menu links allow it for this medium and supply. A failed lookup
// also ends in type 1, so callers get a usable type and no status.
std::int16_t outputTypeFor(AutoSetupContext* context, std::int16_t media, std::int16_t supply) {
  MenuSettings settings;
  settings.set(accessors::kSlotMediaType, media);
  settings.set(accessors::kSlotMediaSupply, supply);
  OptionList types;
  if (menuLinkInfo(context, settings, -1, accessors::kItemOutputType, &types) == kAutoSetupNoErr &&
      contains(types, 2))
    return 2;
  return 1;
}

// Copies the margin record for one size, medium, supply and output type into out, which stays
// untouched on failure. marginType is 1 for the borderless lookup and 0 for the other callers.
int enumMargin(AutoSetupContext* context, std::int64_t width, std::int64_t height,
               std::int16_t outputType, std::int16_t size, std::int16_t media, std::int16_t supply,
               std::int16_t marginType, Margins* out) {
  tagQKPaperSize* record = nullptr;
  const int status = context->accessor->GetEnumMargin(
      static_cast<long>(width), static_cast<long>(height), outputType, size, media, supply, 5,
      marginType, 0, 0, 0, &record);
  // Success without a record is turned into a failure, so a caller that sees kAutoSetupNoErr can
  // rely on out being filled.
  if (status != 0 || record == nullptr) return status != 0 ? status : kAutoSetupFailed;
  *out = Margins{record->paperWidth,
                 record->paperHeight,
                 record->topMargin,
                 record->leftMargin,
                 record->printableWidth,
                 record->printableHeight,
                 true};
  return kAutoSetupNoErr;
}

// Fills the limits first and the margins second, so a failed margin lookup leaves the limits set
// and the margins zero. AutoSetupOversizeMarginKind and AutoSetupWritePageSizes both start from
// this result.
int customSize(AutoSetupContext* context, CustomSize* custom) {
  tagQKPaperSize size{};
  if (int status = context->accessor->GetDriverSupportUserDefSize(&size); status != 0)
    return status;
  custom->minWidth = size.customMinWidth;
  custom->maxWidth = size.customMaxWidth;
  custom->minHeight = size.customMinHeight;
  custom->maxHeight = size.customMaxHeight;
  const std::int16_t media = defaultOr(context, accessors::kItemMediaType, 0);
  const std::int16_t supply = defaultOr(context, accessors::kItemMediaSupply, 0);
  return enumMargin(context, custom->minWidth, custom->minHeight,
                    outputTypeFor(context, media, supply), accessors::kCustomPaperSize, media,
                    supply, 0, &custom->margins);
}

// Each row is one category of paper numbers. The first number in a row that the printer offers
// names the category line, and the names follow in row order, so the order inside a row shows in
// the output. No number stands in two rows; papers found in no row are handled one by one at the
// end of categories().
constexpr std::array<std::initializer_list<std::int16_t>, 8> kCategories = {{
    {7, 153},
    {5, 67, 95, 78, 89, 151},
    {44, 68, 97, 80, 93, 152},
    {3, 66, 94, 77, 88, 149},
    {19, 154},
    {17, 140, 155},
    {13, 69, 96, 79, 90, 150},
    {193, 194},
}};

// Everything the page-size lines need, gathered by AutoSetupWritePageSizes before the first line
// is written. The vectors run parallel to the lists: standard to available, sheetMargins to
// sheets, oversizeMargins to oversizes and factors to borderless. An index from positionIn is used
// on both, so a list and its vector must keep the same length and order.
struct Block {
  AutoSetupContext* context;
  OptionList available, borderless, sheets, oversizes;
  std::vector<Margins> standard, sheetMargins, oversizeMargins;
  // An empty entry means that no scaling factor could be worked out for that paper; its PageSize
  // line is then written without one.
  std::vector<std::optional<double>> factors;
  bool anyFactor = false;
  CustomSize custom;
  std::int16_t defaultSize = 0;

  // Gives list.size() when the id is absent, so callers must compare the result with the size
  // before they index with it.
  std::size_t positionIn(const OptionList& list, std::int16_t id) const {
    for (std::size_t i = 0; i < list.size(); ++i)
      if (list[i] == id) return i;
    return list.size();
  }

  // The display text of a name: old PPD first outside generated mode.
  std::optional<std::string> text(const char* option, std::int16_t id, int nameType,
                                  std::int32_t number, std::string* alias) {
    // Outside generated mode the wording of the old PPD is kept if one of its choices carries the
    // paper's name. The alias then receives that choice's keyword; an empty alias tells record()
    // that the text came from the localized table.
    if (!context->generatedMode() && context->oldPPD != nullptr) {
      ppd_option_t* old = platform::ppd::findOption(context->oldPPD, option);
      if (old != nullptr) {
        for (std::int16_t margin : {static_cast<std::int16_t>(nameType)}) {
          QKPaper paper{};
          // Both lookup flags are tried, so a choice is found whichever of the two name forms the
          // old PPD uses. A form the table lacks just moves on to the next.
          for (int flag : {0, 1}) {
            if (QKPaperFindWithQKPaperSizeAndPaperNameTypeAndModelIDAndMargin(
                    id, &paper, margin, flag, context->modelID) != 0 ||
                paper.name == nullptr)
              continue;
            if (ppd_choice_t* choice = platform::ppd::findChoice(old, paper.name)) {
              *alias = choice->choice;
              // The limit counts characters and not bytes, so a multibyte character is not split.
              return std::string(firstCharacters(choice->text, 99));
            }
          }
        }
      }
    }
    // The caller reuses one alias string for all variants of a paper. Without the reset, the alias
    // found for the standard name would be recorded for a later variant too.
    alias->clear();
    std::string found;
    if (AutoSetupCopyLocalizedText(context, "PageSize", number, &found, 256))
      return std::string(firstCharacters(found, 99));
    AutoSetupNoteFailure("no text for PageSize %d", number);
    return std::nullopt;
  }

  // The text is filed in the "PageSize" table under its number for PageRegion lines as well; only
  // the keyword differs between the two options.
  void record(const char* keyword, const std::string& name, std::int32_t number,
              const std::string& alias) {
    if (alias.empty())
      AutoSetupAddTranslation(context, keyword, name, "PageSize", number, nullptr);
    else
      AutoSetupAddTranslationWithAlias(context, keyword, name, "PageSize", number, nullptr,
                                       alias.c_str());
  }

  // Writes one complete option: for each available paper the standard choice, then its borderless,
  // sheet and oversize variants where they exist. A paper without a standard name is skipped
  // together with its variants. withFactor lets borderless choices carry their scaling factor.
  int sizeOption(const char* keyword, bool withFactor) {
    PPDOutput& out = context->output;
    out.print("\n*OpenUI *%s/%s: PickOne\n", keyword, keyword);
    AutoSetupAddTranslation(context, "Translation", keyword, nullptr, 0, keyword);
    const auto defaultName = paperName(context, defaultSize, kNameStandard);
    if (defaultName) {
      out.print("*Default%s: %s\n", keyword, defaultName->name.c_str());
      // Decides in which option of the old PPD the display text is looked up.
      const char* textOption = std::strcmp(keyword, "PageSize") == 0 ? "PageSize" : "PageRegion";
      for (std::int16_t id : available) {
        const auto standardName = paperName(context, id, kNameStandard);
        if (!standardName) continue;
        std::string alias;
        // Writes one choice of the current paper and records its translation. It fails only when
        // no display text is found, and the failure ends the whole option.
        auto line = [&](const PaperName& name, std::int32_t number, int nameType,
                        std::optional<double> factor) -> int {
          auto display = text(textOption, id, nameType, number, &alias);
          if (!display) return kAutoSetupFailed;
          if (factor)
            out.print(
                "*%s %s/%s: \"<</PageSize[%.2f %.2f]/ImagingBBox null/cupsBorderlessScalingFactor "
                "%.10f>>setpagedevice\"\n",
                keyword, name.name.c_str(), display->c_str(), points(name.width),
                points(name.height), *factor);
          else
            out.print("*%s %s/%s: \"<</PageSize[%.2f %.2f]/ImagingBBox null>>setpagedevice\"\n",
                      keyword, name.name.c_str(), display->c_str(), points(name.width),
                      points(name.height));
          record(keyword, name.name, number, alias);
          return kAutoSetupNoErr;
        };
        if (int s = line(*standardName, id, kNameStandard, std::nullopt); s != 0) return s;
        // Each variant has its own text number, made by adding an offset to the paper number.
        // Paper 5 uses text 5 for the standard size, 505 for borderless, 5005 for the sheet and
        // 6005 for the oversize. areaAndDimension uses the same offsets, so both must change
        // together.
        if (const std::size_t b = positionIn(borderless, id); b < borderless.size()) {
          if (auto name = paperName(context, id, kNameBorderless)) {
            std::optional<double> factor;
            // Only the PageSize call passes withFactor, so PageRegion repeats the same choice
            // without the scaling key.
            if (withFactor && anyFactor && factors[b]) factor = factors[b];
            if (int s = line(*name, id + 500, kNameBorderless, factor); s != 0) return s;
          }
        }
        if (positionIn(sheets, id) < sheets.size()) {
          if (auto name = paperName(context, id, kNameSheet))
            if (int s = line(*name, id + 5000, kNameSheet, std::nullopt); s != 0) return s;
        }
        if (positionIn(oversizes, id) < oversizes.size()) {
          if (auto name = paperName(context, id, context->oversizeKind))
            if (int s = line(*name, id + 6000, context->oversizeKind, std::nullopt); s != 0)
              return s;
        }
      }
    }
    // Also reached when the default size has no name and no choice was written, so the opening
    // line is still paired with its closing line.
    out.print("*CloseUI: *%s\n", keyword);
    return kAutoSetupNoErr;
  }

  // Turns distances from the upper left corner into PPD coordinates, whose origin is the lower
  // left corner. With height 29700, top 300 and printableHeight 28900, the bottom is 29700 - 300 -
  // 28900 = 500 and the top edge 29700 - 300 = 29400, each then converted to points.
  static std::string area(const Margins& m) {
    return formatText("%.2f %.2f %.2f %.2f", points(m.left),
                      points(m.height - m.top - m.printableHeight),
                      points(m.left + m.printableWidth), points(m.height - m.top));
  }

  // Whether the imageable area of the record (left, bottom, right, top as
  // the line gives them) is a region of the paper of the name: a filter
  // rasters that area, so one beyond the sheet is a page of another size.
  static bool insidePaper(const Margins& m, const PaperName& paper) {
    // The comparison uses the integer hundredths, so rounding to points cannot decide whether an
    // area fits.
    const std::int64_t left = m.left, right = m.left + m.printableWidth;
    const std::int64_t bottom = m.height - m.top - m.printableHeight, top = m.height - m.top;
    // Touching the edge of the sheet is allowed, but an empty area is not. The strict comparisons
    // therefore also reject the all-zero record of a paper for which no margins were looked up.
    return 0 <= left && left < right && right <= paper.width && 0 <= bottom && bottom < top &&
           top <= paper.height;
  }

  // Writes the PaperDimension lines when dimension is set and the ImageableArea lines otherwise,
  // visiting papers and variants in the order of sizeOption. Without a name for the default size
  // it writes nothing and still reports success.
  int areaAndDimension(const char* keyword, bool dimension) {
    PPDOutput& out = context->output;
    const auto defaultName = paperName(context, defaultSize, kNameStandard);
    if (!defaultName) return kAutoSetupNoErr;
    out.print("\n*Default%s: %s\n", keyword, defaultName->name.c_str());
    for (std::size_t i = 0; i < available.size(); ++i) {
      const std::int16_t id = available[i];
      const auto standardName = paperName(context, id, kNameStandard);
      if (!standardName) continue;
      // Needed only as the output argument of text(); the translations are recorded by sizeOption,
      // not here.
      std::string alias;
      auto line = [&](const PaperName& name, std::int32_t number, int nameType,
                      const Margins* m) -> int {
        // The option matters only for the lookup in the old PPD. The localized text is found by
        // number in either case.
        auto display = text(nameType == kNameStandard ? "PageSize" : "PageRegion", id, nameType,
                            number, &alias);
        if (!display) return kAutoSetupFailed;
        if (dimension) {
          out.print("*%s %s/%s: \"%.2f %.2f\"\n", keyword, name.name.c_str(), display->c_str(),
                    points(name.width), points(name.height));
        } else if (m == nullptr) {
          // A null record marks the borderless variant: its imageable area is the whole sheet,
          // starting at 0 0.
          out.print("*%s %s/%s: \"0 0 %.2f %.2f\"\n", keyword, name.name.c_str(), display->c_str(),
                    points(name.width), points(name.height));
        } else if (insidePaper(*m, name)) {
          out.print("*%s %s/%s: \"%s\"\n", keyword, name.name.c_str(), display->c_str(),
                    area(*m).c_str());
        } else {
          // A record that reaches beyond the sheet stops the writer with a failure and a note that
          // names both areas, instead of putting the line into the PPD.
          AutoSetupNoteFailure(
              "the imageable area of %s (%s) is not inside its paper (%.2f x %.2f)",
              name.name.c_str(), area(*m).c_str(), points(name.width), points(name.height));
          return kAutoSetupFailed;
        }
        return kAutoSetupNoErr;
      };
      // standard holds one record per available paper, so the loop index serves both lists. The
      // sheet and oversize records need the position in their own list instead.
      if (int s = line(*standardName, id, kNameStandard, &standard[i]); s != 0) return s;
      if (positionIn(borderless, id) < borderless.size())
        if (auto name = paperName(context, id, kNameBorderless))
          if (int s = line(*name, id + 500, kNameBorderless, nullptr); s != 0) return s;
      if (const std::size_t p = positionIn(sheets, id); p < sheets.size())
        if (auto name = paperName(context, id, kNameSheet))
          if (int s = line(*name, id + 5000, kNameSheet, &sheetMargins[p]); s != 0) return s;
      if (const std::size_t p = positionIn(oversizes, id); p < oversizes.size())
        if (auto name = paperName(context, id, context->oversizeKind))
          if (int s = line(*name, id + 6000, context->oversizeKind, &oversizeMargins[p]); s != 0)
            return s;
    }
    return kAutoSetupNoErr;
  }

  // Only width and height are left open to the user: the offsets and the orientation have the same
  // lower and upper limit, 0. The numbers 1 to 5 give the position of each parameter.
  void customPageSize() {
    PPDOutput& out = context->output;
    out.append("\n*CustomPageSize True: \"\"\n");
    out.print("*ParamCustomPageSize Width: 1 points %s %s\n",
              AutoSetupCustomSizeLimitText(custom.minWidth, false).c_str(),
              AutoSetupCustomSizeLimitText(custom.maxWidth, true).c_str());
    out.print("*ParamCustomPageSize Height: 2 points %s %s\n",
              AutoSetupCustomSizeLimitText(custom.minHeight, false).c_str(),
              AutoSetupCustomSizeLimitText(custom.maxHeight, true).c_str());
    out.append("*ParamCustomPageSize WidthOffset: 3 points 0 0\n");
    out.append("*ParamCustomPageSize HeightOffset: 4 points 0 0\n");
    out.append("*ParamCustomPageSize Orientation: 5 int 0 0\n");
    out.print("*MaxMediaWidth: \"%s\"\n",
              AutoSetupCustomSizeLimitText(custom.maxWidth, true).c_str());
    out.print("*MaxMediaHeight: \"%s\"\n",
              AutoSetupCustomSizeLimitText(custom.maxHeight, true).c_str());
    out.append("*CenterRegistered: False\n");
    const Margins& m = custom.margins;
    // The order is left, bottom, right, top. Right and bottom are what remains of the sheet after
    // the near margin and the printable part: width 10000, left 300 and printableWidth 9400 leave
    // 300 on the right.
    out.print("*HWMargins: %.2f %.2f %.2f %.2f\n", points(m.left),
              points(m.height - m.top - m.printableHeight),
              points(m.width - m.left - m.printableWidth), points(m.top));
  }

  // The names of one member: standard, then borderless, sheet, oversize.
  std::string memberNames(std::int16_t id) {
    // The names are joined by single spaces, which categories() counts and categoryLine cuts at,
    // so a paper name must not contain a space itself. The result is empty when no variant has a
    // name.
    std::string value;
    auto add = [&](int nameType) {
      if (auto name = paperName(context, id, nameType)) {
        if (!value.empty()) value.push_back(' ');
        value += name->name;
      }
    };
    add(kNameStandard);
    if (positionIn(borderless, id) < borderless.size()) add(kNameBorderless);
    if (positionIn(sheets, id) < sheets.size()) add(kNameSheet);
    if (positionIn(oversizes, id) < oversizes.size()) add(context->oversizeKind);
    return value;
  }

  // Writes one category line under the standard name of its first paper. Outside generated mode
  // the text the old PPD has for that category is kept; otherwise the localized text of the paper
  // is used, and having neither is a failure.
  int categoryLine(std::int16_t first, const std::string& value) {
    const auto name = paperName(context, first, kNameStandard);
    if (!name) return kAutoSetupFailed;
    std::string display;
    bool found = false;
    if (!context->generatedMode() && context->oldPPD != nullptr) {
      if (ppd_attr_t* attr =
              platform::ppd::findAttr(context->oldPPD, "cupsPageSizeCategory", name->name.c_str());
          attr != nullptr && attr->text[0] != '\0') {
        display = AutoSetupAttributeText(context->oldPPD, attr->text);
        found = true;
      }
    }
    if (!found && !AutoSetupCopyLocalizedText(context, "PageSize", first, &display, 256)) {
      AutoSetupNoteFailure("no text for PageSize %d", first);
      return kAutoSetupFailed;
    }
    // The line is measured in bytes: a value that would not fit is cut
    // after its last whole name.
    std::string head = formatText("*%s %s/%s: \"", "cupsPageSizeCategory", name->name.c_str(),
                                  std::string(firstCharacters(display, 80)).c_str());
    std::string fitted = value;
    // The added 1 stands for the closing quote. The newline is not counted, which matches how
    // PPDOutput::firstOverlongLine measures a line.
    while (head.size() + fitted.size() + 1 > kMaxPPDLineBytes) {
      const std::size_t space = fitted.rfind(' ');
      // Only one name is left and it still does not fit. The line is given up rather than cut
      // inside the name.
      if (space == std::string::npos) return kAutoSetupFailed;
      fitted.resize(space);
    }
    context->output.append(head + fitted + "\"\n");
    return kAutoSetupNoErr;
  }

  // Writes the fixed categories first and then one category for each remaining paper that has
  // several names. placed keeps a paper from the first part out of the second.
  int categories() {
    context->output.append("\n");
    std::vector<bool> placed(available.size(), false);
    for (const auto& category : kCategories) {
      std::vector<std::int16_t> members;
      for (std::int16_t id : category) {
        const std::size_t p = positionIn(available, id);
        if (p < available.size()) {
          members.push_back(id);
          // Marked as soon as the paper is found in a row, even if the row is dropped below for
          // having too few names.
          placed[p] = true;
        }
      }
      if (members.empty()) continue;
      std::string value;
      std::size_t names = 0;
      for (std::int16_t id : members) {
        const std::string part = memberNames(id);
        if (part.empty()) continue;
        if (!value.empty()) value.push_back(' ');
        value += part;
        // Names are separated by one space, so a part with two names contains one space and counts
        // as 2.
        names += static_cast<std::size_t>(std::count(part.begin(), part.end(), ' ') + 1);
      }
      // A category with a single name would group nothing, so it takes at least two. The second
      // loop makes the same test by looking for a space in the value.
      if (names <= 1) continue;
      // A category that cannot be written ends the categories but not the run: the sizes are
      // already in the output, and the caller gets success.
      if (categoryLine(members.front(), value) != kAutoSetupNoErr) return kAutoSetupNoErr;
    }
    for (std::size_t i = 0; i < available.size(); ++i) {
      if (placed[i]) continue;
      const std::string value = memberNames(available[i]);
      if (value.find(' ') == std::string::npos) continue;
      if (categoryLine(available[i], value) != kAutoSetupNoErr) return kAutoSetupNoErr;
    }
    return kAutoSetupNoErr;
  }
};

}  // namespace

std::string AutoSetupCustomSizeLimitText(std::int64_t hundredths, bool maximum) {
  // Widened to double before scaling, so the multiplication adds no further single-precision
  // rounding.
  const double value = static_cast<double>(points(hundredths)) * 100.0;
  double whole = std::floor(value);
  if (maximum && value - whole > 0) whole += 1;
  return formatText("%.2f", whole / 100.0);
}

// Both the page sizes and their constraints take the set of borderless papers from here, so they
// agree on it. The result list is emptied first and must therefore not be the list passed as
// available. An empty list with success means that no paper can be printed borderless.
int AutoSetupBorderlessSizes(AutoSetupContext* context, const OptionList& available,
                             OptionList* borderless) {
  borderless->clear();
  // Without margin type 1 there is nothing to ask the media database, and the list stays empty.
  if (!itemOffers(context, accessors::kItemMarginType, 1)) return kAutoSetupNoErr;
  // The defaults with the default media, borderless, no duplex printing,
  // the default special mode and output type 2.
  MenuSettings settings =
      defaultMenuSettings(context, defaultOr(context, accessors::kItemMediaType, 0));
  settings.set(accessors::kSlotSpecialMode, defaultOr(context, accessors::kItemSpecialMode, 0));
  settings.set(accessors::kSlotMarginType, 1);
  settings.set(accessors::kSlotDuplexPrinting, 0);
  settings.set(accessors::kSlotOutputType, 2);
  OptionList allowed;
  const int status = menuLinkInfo(context, settings, accessors::kItemMarginType,
                                  accessors::kItemPaperSize, &allowed);
  // The media database answers "a setting not among the values" (-3003) when
  // the default media allows no borderless printing: then no size does.
  if (status == kMediaDatabaseSettingNotOffered) return kAutoSetupNoErr;
  if (status != kAutoSetupNoErr) return status;
  // In the accessor's order of the available sizes.
  for (std::int16_t id : available)
    if (contains(allowed, id)) borderless->push_back(id);
  return kAutoSetupNoErr;
}

// Chooses the kind from the bottom margin of the smallest custom size. Height 12700, top 300 and
// printableHeight 12100 leave 300 and give 3; printableHeight 11900 leaves 500 and gives 4.
// Without an accessor, or when the custom size cannot be read, the answer is 3.
std::int32_t AutoSetupOversizeMarginKind(AutoSetupContext* context) {
  CustomSize custom;
  if (context->accessor == nullptr || customSize(context, &custom) != kAutoSetupNoErr) return 3;
  const Margins& m = custom.margins;
  return m.height - m.top - m.printableHeight == 300 ? 3 : 4;
}

// Collects all sizes, margins and factors before it prints the first line, so a failed lookup
// returns before this function has printed anything. A missing display text or a bad imageable
// area shows up only during writing and can leave lines behind.
int AutoSetupWritePageSizes(AutoSetupContext* context) {
  // Initialized by position: a field added to Block or moved in it needs the same change in this
  // list.
  Block block{context, {}, {}, {}, {}, {}, {}, {}, {}, false, {}, 0};
  auto failed = [&](int status) {
    // The error line goes to standard error: it must never stand in a PPD.
    AutoSetupNoteFailure("----ERROR-ERROR-ERROR-%s-(GetCmcmDefaultValue)---", "PageSize");
    // A zero status is replaced, so a failure found here cannot reach the caller as success.
    return status != kAutoSetupNoErr ? status : kAutoSetupFailed;
  };
  if (int status = availableValues(context, accessors::kItemPaperSize, &block.available);
      status != 0)
    return status;
  // Without a default the first available paper takes its place. The empty test must come first,
  // because front() on an empty list is undefined.
  if (defaultValue(context, accessors::kItemPaperSize, &block.defaultSize) != 0) {
    if (block.available.empty()) return failed(kAutoSetupFailed);
    block.defaultSize = block.available.front();
  }
  if (int s = AutoSetupBorderlessSizes(context, block.available, &block.borderless); s != 0)
    return failed(s);
  const std::int16_t media = defaultOr(context, accessors::kItemMediaType, 0);
  const std::int16_t supply = defaultOr(context, accessors::kItemMediaSupply, 0);
  // One output type, taken from the default medium and supply, serves all standard sizes.
  const std::int16_t outputType = outputTypeFor(context, media, supply);
  int status = kAutoSetupNoErr;
  for (std::int16_t id : block.available) {
    QKPaperSize size{};
    Margins margins;
    if (QKPaperGetPaperSizeAndMargin(id, &size, kQKMarginStandard) == 0)
      status =
          enumMargin(context, size.width, size.height, outputType, id, media, supply, 0, &margins);
    // Pushed whether or not the table knows the paper, which keeps standard[i] the record of
    // available[i].
    block.standard.push_back(margins);
  }
  if (status != kAutoSetupNoErr) return failed(status);
  OptionList cutSheets;
  // Sheet variants are for printers that have a roll supply and at least one real cut-sheet
  // supply. Models 650 to 655 are excluded by number. The list is filled by the second condition,
  // so the search through it has to come after.
  const bool sheetsWanted =
      hasRollSupply(context) &&
      availableValues(context, accessors::kItemCutSheetSupplies, &cutSheets) == kAutoSetupNoErr &&
      std::any_of(cutSheets.begin(), cutSheets.end(),
                  [](std::int16_t v) { return v != accessors::kSupplyNone; }) &&
      !(context->modelID >= 650 && context->modelID <= 655);
  if (sheetsWanted) {
    OptionList fed;
    for (std::int16_t cut : cutSheets) {
      accessors::ValueList mediaList{}, papers{};
      if (int s = context->accessor->GetMediaSupplyInfo(cut, mediaList, papers, nullptr); s != 0)
        return failed(s);
      // Entry 0 holds the count and the papers follow from entry 1: with 3 in entry 0, entries 1
      // to 3 are read. A paper fed from several supplies is kept once.
      for (int i = 1; i <= papers[0]; ++i)
        if (!contains(fed, papers[i])) fed.push_back(papers[i]);
    }
    // Going through the available papers drops those the printer does not offer and keeps the
    // accessor's order.
    for (std::int16_t id : block.available)
      if (contains(fed, id)) block.sheets.push_back(id);
    for (std::int16_t id : block.sheets) {
      QKPaperSize size{};
      Margins margins;
      // A size the sheet table lacks has no sheet name either: no record.
      if (QKPaperGetPaperSizeAndMargin(id, &size, kQKMarginCutSheet) == 0)
        status = enumMargin(context, size.width, size.height, 1, id, media, supply, 0, &margins);
      // Pushed for each sheet, even without a record, so positions in sheets and sheetMargins stay
      // equal.
      block.sheetMargins.push_back(margins);
    }
    if (status != kAutoSetupNoErr) return failed(status);
  }
  if (hasRollSupply(context)) {
    for (std::int16_t id : block.available) {
      std::int16_t a = 0, b = 0;
      unsigned char flag = 0;
      // A paper whose information cannot be read is treated as having no oversize variant.
      if (context->accessor->GetPaperSizeInfo(id, &a, &b, &flag) == 0 && flag != 0)
        block.oversizes.push_back(id);
    }
    if (!block.oversizes.empty()) {
      PMRect over{};
      // The same four margins apply to each oversize paper, so they are read once, and only when
      // there is such a paper.
      if (int s = context->accessor->GetOverSizeMargin(2, &over); s != 0) return failed(s);
      for (std::int16_t id : block.oversizes) {
        QKPaperSize size{};
        Margins margins;
        // Unlike for sheets, a paper missing from the table for this kind is an error here and
        // ends the block.
        if (QKPaperGetPaperSizeAndMargin(id, &size,
                                         static_cast<std::int16_t>(context->oversizeKind)) != 0)
          return failed(kAutoSetupFailed);
        if (int s = enumMargin(context, size.width, size.height, 2, id, media, supply, 0, &margins);
            s != 0)
          return failed(s);
        // The looked-up record only has to exist; its size and margins are replaced by the table
        // size less the oversize margins. Width 10000 with 300 at left and right gives
        // printableWidth 9400.
        margins.width = size.width;
        margins.height = size.height;
        margins.top = static_cast<std::int64_t>(over.top);
        margins.left = static_cast<std::int64_t>(over.left);
        margins.printableWidth = size.width - static_cast<std::int64_t>(over.left + over.right);
        margins.printableHeight = size.height - static_cast<std::int64_t>(over.top + over.bottom);
        block.oversizeMargins.push_back(margins);
      }
    }
  }
  if (int s = customSize(context, &block.custom); s != 0) return failed(s);
  bool outputTwo = false;
  for (std::int16_t id : block.borderless) {
    outputTwo = outputTwo || outputTypeFor(context, media, supply) == 2;
    QKPaperSize size{};
    std::optional<double> factor;
    // The sizes are divisors below, so zero or negative ones must not get through.
    if (QKPaperGetPaperSizeAndMargin(id, &size, kQKMarginBorderless) == 0 && size.width > 0 &&
        size.height > 0) {
      Margins margins;
      status = enumMargin(context, size.width, size.height, outputTwo ? 2 : 1, id, media, supply, 1,
                          &margins);
      const std::int16_t amount = defaultOr(context, accessors::kItemAmountOfExtension, 0);
      PMRect over{};
      if (context->accessor->GetOverMargin(0, id, 0, 0, amount, &over) == 0) {
        const double w = static_cast<double>(size.width), h = static_cast<double>(size.height);
        // Takes the larger of the two ratios, so one factor covers the extension in both
        // directions. With 10000 by 15000 and 600 added each way, the ratios are 1.06 and 1.04,
        // and the factor is 1.06.
        factor = std::max((w + over.left + over.right) / w, (h + over.top + over.bottom) / h);
        block.anyFactor = true;
      }
    }
    // An empty factor is pushed too, because sizeOption reads factors at the paper's position in
    // borderless.
    block.factors.push_back(factor);
  }
  if (status != kAutoSetupNoErr) return failed(status);

  if (int s = block.sizeOption("PageSize", true); s != 0) return s;
  if (int s = block.sizeOption("PageRegion", false); s != 0) return s;
  if (int s = block.areaAndDimension("ImageableArea", false); s != 0) return s;
  if (int s = block.areaAndDimension("PaperDimension", true); s != 0) return s;
  block.customPageSize();
  return block.categories();
}

// --- page-size constraints ---------------------------------------------------

int AutoSetupWritePageSizeConstraints(AutoSetupContext* context) {
  OptionList available, borderless;
  if (int s = availableValues(context, accessors::kItemPaperSize, &available); s != 0) return s;
  if (int s = AutoSetupBorderlessSizes(context, available, &borderless); s != 0) return s;
  int status = kAutoSetupNoErr;
  // For each medium that cannot be printed borderless, one constraint per borderless paper rules
  // out the pair.
  for (int i = 0; i < context->mediaCount; ++i) {
    const std::int16_t media = context->mediaNumbers[static_cast<std::size_t>(i)];
    if (AutoSetupMediaAllowsBorderless(context, media)) continue;
    status = kAutoSetupNoErr;
    for (std::int16_t id : available) {
      if (!contains(borderless, id)) continue;
      const auto name = paperName(context, id, kNameBorderless);
      if (!name) {
        status = kAutoSetupFailed;
        break;
      }
      // mediaNumbers and mediaIDs share the index: the number serves the lookups, while the ID is
      // what the PPD line carries.
      context->output.print("*UIConstraints: *PageSize %s *KLVQMediaType %u\n", name->name.c_str(),
                            context->mediaIDs[static_cast<std::size_t>(i)]);
    }
    // Closes the group of each constrained medium with an empty line.
    context->output.append("\n");
  }
  return status;
}

}  // namespace queuesetup
