// The presets of the print dialog.
#include <cstring>

#include "writers.h"

namespace queuesetup {

namespace {

// A preset whose text number is built from both values as mediaType + 1000 * printMode.
struct GeneralPreset {
  std::int16_t mediaType;
  std::int16_t printMode;
  const char* name;
};
// writeGeneralPresets picks the print-mode flag by row number, so the order of these rows matters.
constexpr GeneralPreset kGeneralPresets[] = {{0, 3, "ZEP_General_0"}, {0, 1, "ZEP_General_1"}};

// One fixed preset: media type (0 plain, 28 matte, else photo), print-mode line.
struct FixedPreset {
  // Ends with the opening quote of the preset's value; writeFixedSet closes it after the coating
  // line.
  const char* firstLine;
  int mediaType;
  const char* printMode;
  const char* coating;
};

constexpr const char* kPlain = "*APPrinterPreset Photo_on_Plain_Paper/Photo on Plain Paper: \"";
constexpr const char* kPhoto = "*APPrinterPreset Photo_on_Photo_Paper/Photo on Photo Paper: \"";
constexpr const char* kMatte = "*APPrinterPreset Photo_on_Matte_Paper/Photo on Matte Paper: \"";

// Writes the presets with an empty line between them, and one after the last only on request.
void writeFixedSet(AutoSetupContext* context, std::initializer_list<FixedPreset> presets,
                   bool emptyLineAfterLast) {
  std::size_t i = 0;
  for (const FixedPreset& preset : presets) {
    PPDOutput& out = context->output;
    out.print("%s\n", preset.firstLine);
    out.print("\t*KLVQMediaType %d\n", preset.mediaType);
    out.print("\t%s\n", preset.printMode);
    out.append(
        "\tcom.apple.print.preset.graphicsType Photo\n\tcom.apple.print.preset.quality mid\n");
    out.print("\tcom.apple.print.preset.media-front-coating %s\"\n*End\n", preset.coating);
    if (++i < presets.size() || emptyLineAfterLast) out.append("\n");
  }
}

// Sets A to E use KLVQPrintMode and sets F to L KLVQPrintMode2, so the letter must suit the option
// the PPD has. An unknown letter writes nothing.
void writeFixedSetByLetter(AutoSetupContext* context, char set) {
  const char* m1 = "*KLVQPrintMode 1";
  const char* m3 = "*KLVQPrintMode 3";
  const char* p1 = "*KLVQPrintMode2 1";
  const char* p2 = "*KLVQPrintMode2 2";
  switch (set) {
    case 'A':
      // This set spells out its first lines because they have no space between the colon and the
      // quote, unlike the shared constants.
      writeFixedSet(
          context,
          {{"*APPrinterPreset Photo_on_Photo_Paper/Photo on Photo Paper:\"", 42, m1, "glossy"},
           {"*APPrinterPreset Photo_on_Matte_Paper/Photo on Matte Paper:\"", 28, m1, "matte"}},
          false);
      break;
    case 'B':
      writeFixedSet(context, {{kPhoto, 26, m1, "glossy"}, {kMatte, 28, m1, "matte"}}, false);
      break;
    case 'C':
      writeFixedSet(
          context, {{kPlain, 0, m3, "none"}, {kPhoto, 50, m1, "glossy"}, {kMatte, 28, m1, "matte"}},
          false);
      break;
    case 'D':
      writeFixedSet(context, {{kPhoto, 50, m1, "glossy"}, {kMatte, 28, m1, "matte"}}, false);
      break;
    case 'E':
      writeFixedSet(
          context, {{kPlain, 0, m3, "none"}, {kPhoto, 26, m1, "glossy"}, {kMatte, 28, m1, "matte"}},
          false);
      break;
    case 'F':
      writeFixedSet(
          context, {{kPlain, 0, p2, "none"}, {kPhoto, 26, p2, "glossy"}, {kMatte, 28, p2, "matte"}},
          false);
      break;
    case 'G':
      writeFixedSet(context, {{kPhoto, 26, p2, "glossy"}, {kMatte, 28, p2, "matte"}}, false);
      break;
    case 'H':
      writeFixedSet(
          context, {{kPlain, 0, p2, "none"}, {kPhoto, 26, p2, "glossy"}, {kMatte, 28, p1, "matte"}},
          false);
      break;
    case 'I':
      writeFixedSet(
          context, {{kPlain, 0, p2, "none"}, {kPhoto, 26, p1, "glossy"}, {kMatte, 28, p2, "matte"}},
          false);
      break;
    case 'J':
      writeFixedSet(
          context, {{kPlain, 0, p1, "none"}, {kPhoto, 26, p2, "glossy"}, {kMatte, 28, p2, "matte"}},
          false);
      break;
    case 'K':
      writeFixedSet(
          context, {{kPlain, 0, p2, "none"}, {kPhoto, 26, p1, "glossy"}, {kMatte, 28, p1, "matte"}},
          false);
      break;
    case 'L':
      writeFixedSet(context, {{kPlain, 0, p2, "none"}, {kPhoto, 26, p2, "glossy"}}, true);
      break;
    default:
      break;
  }
}

// The display text of a generated preset.
std::optional<std::string> presetText(AutoSetupContext* context, const char* table,
                                      const char* name, std::int32_t number) {
  // Outside generated mode the old PPD's text for the preset wins over the localized one. Either
  // is cut to 80 characters, and having neither is reported on standard error and returned as
  // nothing, which the writers turn into a failure.
  std::string text;
  if (!context->generatedMode() &&
      AutoSetupCopyPPDText(context->oldPPD, "APPrinterPreset", name, &text, 256))
    return std::string(firstCharacters(text, 80));
  if (AutoSetupCopyLocalizedText(context, table, number, &text, 256))
    return std::string(firstCharacters(text, 80));
  std::fprintf(stderr, "ERROR:Kelvo AutoSetup Tool:no text for %s %d\n", table, number);
  return std::nullopt;
}

// The medium's print mode for the presets: its quality's position.
int printModeOf(AutoSetupContext* context, std::int16_t media) {
  return AutoSetupQualityPosition(context, media);
}

// Gives the position shared by mediaNumbers and mediaIDs, or -1 when the printer does not offer
// the medium; callers then skip the preset.
int mediaIndex(AutoSetupContext* context, std::int16_t media) {
  for (int i = 0; i < context->mediaCount; ++i)
    if (context->mediaNumbers[static_cast<std::size_t>(i)] == media) return i;
  return -1;
}

bool offersBorderless(AutoSetupContext* context) {
  return itemOffers(context, accessors::kItemMarginType, 1);
}

// Goes through the preset table, so the presets come out in table order, whereas
// writePhotoPresetsWithQuality follows the order of the printer's media.
int writePhotoPresets(AutoSetupContext* context) {
  // The borderless test is applied only if the printer offers borderless at all; otherwise it
  // would drop each preset.
  const bool filter = offersBorderless(context);
  for (std::size_t row = 0; row < kAutoSetupPhotoPresets.size(); ++row) {
    // Refers to a row by its index, so inserting or moving rows in the table changes which preset
    // model 385 loses.
    if (row == 6 && context->modelID == 385) continue;
    const AutoSetupPhotoPreset& preset = kAutoSetupPhotoPresets[row];
    const int i = mediaIndex(context, static_cast<std::int16_t>(preset.mediaID));
    if (i < 0) continue;
    const std::int16_t media = context->mediaNumbers[static_cast<std::size_t>(i)];
    if (filter && !AutoSetupMediaAllowsBorderless(context, media)) continue;
    const int mode = printModeOf(context, media);
    // A medium without a quality position has no print mode to write, so its preset is left out
    // without an error.
    if (mode == -1) continue;
    auto text = presetText(context, "KLVQiPhotoPreset", preset.name,
                           static_cast<std::int32_t>(preset.mediaID));
    if (!text) return kAutoSetupFailed;
    context->output.print(
        "*APPrinterPreset %s/%s: \"\n\t*KLVQMediaType %u\n\t*KLVQPrintMode2 %d\n"
        "\tcom.apple.print.preset.graphicsType Photo\"\n*End\n",
        preset.name, text->c_str(), preset.mediaID, mode);
    AutoSetupAddTranslation(context, "APPrinterPreset", preset.name, "KLVQiPhotoPreset",
                            static_cast<std::int32_t>(preset.mediaID), nullptr);
  }
  return kAutoSetupNoErr;
}

int writePhotoPresetsWithQuality(AutoSetupContext* context) {
  const bool filter = offersBorderless(context);
  for (int i = 0; i < context->mediaCount; ++i) {
    const std::uint32_t id = context->mediaIDs[static_cast<std::size_t>(i)];
    const std::int16_t media = context->mediaNumbers[static_cast<std::size_t>(i)];
    const AutoSetupPhotoPreset* preset = nullptr;
    // The first table row with the medium's ID is used; media without a row get no preset.
    for (const AutoSetupPhotoPreset& row : kAutoSetupPhotoPresets)
      if (row.mediaID == id) {
        preset = &row;
        break;
      }
    if (preset == nullptr) continue;
    if (filter && !AutoSetupMediaAllowsBorderless(context, media)) continue;
    const int mode = printModeOf(context, media);
    if (mode == -1) continue;
    auto text = presetText(context, "KLVQiPhotoPreset", preset->name,
                           static_cast<std::int32_t>(preset->mediaID));
    if (!text) return kAutoSetupFailed;
    // Differs from writePhotoPresets by the KLVQPrintQuality line, which carries the medium's
    // default quality.
    context->output.print(
        "*APPrinterPreset %s/%s: \"\n\t*KLVQMediaType %u\n\t*KLVQPrintMode2 "
        "%d\n\t*KLVQPrintQuality "
        "%d\n\tcom.apple.print.preset.graphicsType Photo\"\n*End\n",
        preset->name, text->c_str(), id, mode, AutoSetupMediaDefaultQuality(context, media));
    AutoSetupAddTranslation(context, "APPrinterPreset", preset->name, "KLVQiPhotoPreset",
                            static_cast<std::int32_t>(preset->mediaID), nullptr);
  }
  return kAutoSetupNoErr;
}

int writeGeneralPresets(AutoSetupContext* context) {
  // Models below 439 are not asked for their print modes and keep all flags set, so no general
  // preset is dropped for its mode.
  std::array<bool, 4> flags{true, true, true, true};
  if (context->modelID >= 439) flags = AutoSetupPrintModeFlags(context);
  const bool filter = offersBorderless(context);
  for (std::size_t row = 0; row < 2; ++row) {
    const GeneralPreset& preset = kGeneralPresets[row];
    // The flag index is the print mode less one: row 0 has mode 3 and reads flags[2], row 1 has
    // mode 1 and reads flags[0].
    const bool flag = row == 0 ? flags[2] : flags[0];
    const int i = mediaIndex(context, preset.mediaType);
    if (i < 0) continue;
    if (filter && !AutoSetupMediaAllowsBorderless(context, preset.mediaType)) continue;
    if (!flag) continue;
    // Mode 3 with medium 0 gives text number 3000, and mode 1 gives 1000.
    const std::int32_t number = preset.mediaType + 1000 * preset.printMode;
    auto text = presetText(context, "KLVQGeneralPreset", preset.name, number);
    if (!text) return kAutoSetupFailed;
    context->output.print(
        "*APPrinterPreset %s/%s: \"\n\t*KLVQMediaType %u\n\t*KLVQPrintMode2 %d\n"
        "\tcom.apple.print.preset.graphicsType General\"\n*End\n",
        preset.name, text->c_str(), context->mediaIDs[static_cast<std::size_t>(i)],
        preset.printMode);
    AutoSetupAddTranslation(context, "APPrinterPreset", preset.name, "KLVQGeneralPreset", number,
                            nullptr);
  }
  return kAutoSetupNoErr;
}

}  // namespace

// Asks the menu links whether margin type 1 is allowed with the medium's default settings. A
// failed lookup counts as no, so presets leave the medium out and the page-size constraints rule
// out its borderless papers.
bool AutoSetupMediaAllowsBorderless(AutoSetupContext* context, std::int16_t media) {
  OptionList margins;
  if (availableValues(context, accessors::kItemMarginType, &margins) != kAutoSetupNoErr ||
      !contains(margins, 1))
    return false;
  const MenuSettings settings = defaultMenuSettings(context, media);
  OptionList allowed;
  return menuLinkInfo(context, settings, 1, 35, &allowed) == kAutoSetupNoErr &&
         contains(allowed, 1);
}

// Writes either one fixed set for a vivid device whose old PPD has KLVQPrintMode, and nothing
// more, or the photo and general presets the device information asks for. An old PPD with that
// option on a device that is not vivid takes the second way too. deviceInfo is dereferenced at
// once, so it must be set before the call.
int AutoSetupWritePresets(AutoSetupContext* context) {
  const AutoSetupDeviceInfo& info = *context->deviceInfo;
  if (context->oldPPD != nullptr && platform::ppd::findOption(context->oldPPD, "KLVQPrintMode")) {
    context->output.append("\n");
    if (info.vivid == 1) {
      const std::int16_t m = context->modelID;
      // Models not listed get set E.
      const char set = (m == 303 || m == 331 || m == 332) ? 'C'
                       : (m == 320 || m == 321)           ? 'B'
                       : m == 309                         ? 'D'
                       : m == 281                         ? 'A'
                                                          : 'E';
      writeFixedSetByLetter(context, set);
      return kAutoSetupNoErr;
    }
  } else {
    context->output.append("\n");
  }
  if (info.photoPreset >= 1 && info.photoPreset <= 7) {
    // Maps 1 to 7 onto the letters F to L: 1 gives F, 3 gives H and 7 gives L.
    writeFixedSetByLetter(context, static_cast<char>('F' + info.photoPreset - 1));
  } else if (info.photoPreset == 50) {
    const std::int16_t m = context->modelID;
    // The listed models and those above 400 get presets that also fix the print quality.
    const int status = (m == 353 || m == 354 || m == 378 || m > 400)
                           ? writePhotoPresetsWithQuality(context)
                           : writePhotoPresets(context);
    if (status != kAutoSetupNoErr) return status;
  }
  // Independent of the photo presets, so a device can get both groups, with an empty line before
  // this one.
  if (info.generalPreset != 0) {
    context->output.append("\n");
    if (int status = writeGeneralPresets(context); status != kAutoSetupNoErr) return status;
  }
  return kAutoSetupNoErr;
}

}  // namespace queuesetup
