// Colour model, profiles, resolution, colour adjust mode, device options,
// duplex, constraints and the installable options.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/core/paths.h"
#include "printercore/media_ids.h"
#include "printercore/ppd.h"
#include "printercore/resource_paths.h"
#include "printercore/utils.h"
#include "queuesetup/text_encoding.h"
#include "writers.h"

namespace queuesetup {

namespace {

// The fixed profile folder, resolved through the path table: cupsd and
// libcups read cupsICCProfile paths as they stand.
std::string fixedProfileFolder() {
  return platform::resolvePath("/Library/Printers/Kelvo/QKPrinter/Resources/ICCProfiles").string();
}

// A renderingType of 1 gives 8 bits per colour and any other value gives 16. A row of the device
// table without that key is read as 0, so such a model gets 16.
int colourDepth(const AutoSetupContext* context) {
  return context->deviceInfo->renderingType == 1 ? 8 : 16;
}

// Maps a profile's place in the list, counted from 1, to its index at the given depth. A non-zero
// status from the lookup becomes an empty result, and callers then leave that profile out instead
// of failing.
std::optional<std::int16_t> profileIndex(int position, int depth) {
  std::int16_t index = 0;
  if (ZEPUtilsGetSupportICCProfileIndex(position, &index, static_cast<std::int16_t>(depth)) != 0)
    return std::nullopt;
  return index;
}

// A value that may stand between quotation marks on one PPD line.
bool isQuotable(const char* value) {
  // A null value is refused here, so callers may pass an attribute's value without testing it
  // first.
  if (value == nullptr) return false;
  for (const char* c = value; *c != '\0'; ++c) {
    // Without the cast, a byte above 0x7F could be negative where char is signed, and the test
    // below 0x20 would then refuse all non-ASCII text.
    const auto byte = static_cast<unsigned char>(*c);
    // A line break would end the PPD line and a quotation mark would end the value early. Tabs and
    // the other control bytes are refused by the same test.
    if (byte < 0x20 || byte == 0x7F || byte == '"') return false;
  }
  return true;
}

}  // namespace

// Writes a menu with a single choice, since a model has one depth. The RGB8 or RGB16 keyword
// chosen here is also the first part of the cupsICCProfile selectors, so both must come from
// colourDepth.
int AutoSetupWriteColorModel(AutoSetupContext* context, SectionSlots& slots) {
  std::string* slot = nullptr;
  if (int status = slots.find("ColorModel", &slot); status != kAutoSetupNoErr) return status;
  const int depth = colourDepth(context);
  // The depth fills the default, the choice keyword, the label and cupsBitsPerColor in turn. For
  // depth 8 that gives a default of RGB8, the choice RGB8/RGB 8-bit and cupsBitsPerColor 8.
  slot->append(formatText(
      "*OpenUI *ColorModel/Color Model: PickOne\n*OrderDependency: 10 AnySetup *ColorModel\n"
      "*DefaultColorModel: RGB%d\n*ColorModel RGB%d/RGB %d-bit: \"<</cupsColorOrder "
      "0/cupsColorSpace "
      "1/cupsCompression 0/cupsBitsPerColor %d>>setpagedevice\"\n*CloseUI: *ColorModel\n\n",
      depth, depth, depth, depth));
  AutoSetupAddTranslation(context, "Translation", "ColorModel", nullptr, 0, "Color Model");
  // The key must be spelt like the choice keyword in the menu above, or the translation would
  // belong to no choice.
  AutoSetupAddTranslation(context, "ColorModel", depth == 8 ? "RGB8" : "RGB16", nullptr, 0,
                          depth == 8 ? "RGB 8-bit" : "RGB 16-bit");
  return kAutoSetupNoErr;
}

// Builds the profile menu in the Profile section, but prints the cupsICCProfile lines straight to
// the context's output. The accessor's names serve both as menu labels and as file names inside
// the profile folder.
int AutoSetupWriteProfiles(AutoSetupContext* context, SectionSlots& slots) {
  std::string* slot = nullptr;
  const int lookup = slots.find("Profile", &slot);
  if (lookup != kAutoSetupNoErr) return lookup;
  std::vector<accessors::ListName> names(accessors::kProfileListCapacity + 1);
  std::int16_t count = 0;
  // An unreadable, empty or oversized list fails here, before anything has been added to the
  // section or the output.
  if (context->accessor->GetProfileInfoList(names.data(), &count) != 0 || count <= 0 ||
      static_cast<std::size_t>(count) > accessors::kProfileListCapacity)
    return kAutoSetupFailed;
  // A model that belongs to a database group takes its profiles from the folder of the group's
  // table ID. Otherwise its own model ID selects the folder.
  const std::int16_t group = context->hasDatabaseGroup == 1 && context->databaseGroupInfo
                                 ? context->databaseGroupInfo->tableID
                                 : context->modelID;
  char* folderText = VQUtilsCreateICCProfilePathWithProfileGroupID(group);
  // Having no folder for the group is not an error: the section stays empty and setup goes on.
  if (folderText == nullptr) return kAutoSetupNoErr;
  // The path arrives as an allocated C string, so it is copied and freed at once and the later
  // returns need no cleanup.
  const std::string folder = folderText;
  std::free(folderText);
  const int depth = colourDepth(context);
  slot->append(
      "*APDefaultCustomColorMatchingProfile: sRGB\n*cupsICCQualifier2: KLVQProfileID\n\n"
      "*OpenUI *KLVQProfileID/ProfileID: PickOne\n*DefaultKLVQProfileID: 1\n");
  AutoSetupAddTranslation(context, "Translation", "KLVQProfileID", nullptr, 0, "ProfileID");
  for (int p = 1; p <= count; ++p) {
    const char* name = names[static_cast<std::size_t>(p - 1)];
    // The menu keyword is the index found for the position, not the position itself. If position 3
    // has index 5, the choice is written as KLVQProfileID 5, and the profile line below must carry
    // the same 5.
    if (auto index = profileIndex(p, depth)) {
      slot->append(formatText("*KLVQProfileID %d/%s: \"\"\n", *index, name));
      AutoSetupAddTranslation(context, "KLVQProfileID", std::to_string(*index), nullptr, 0, name);
    }
  }
  slot->append("*CloseUI: *KLVQProfileID\n\n");
  // Profile lines, printed.
  for (int p = 1; p <= count; ++p) {
    const char* name = names[static_cast<std::size_t>(p - 1)];
    // The first profile is written with the fixed qualifier 1, which is the value that
    // DefaultKLVQProfileID names. It is also the one whose path can be carried over from the old
    // PPD.
    if (p == 1) {
      // This is the folder for a new file. A commonICC of 2 selects the group's own folder and any
      // other value the fixed one; an old PPD can still override the choice below.
      std::string firstFolder = context->deviceInfo->commonICC == 2 ? folder : fixedProfileFolder();
      if (!context->generatedMode() && context->oldPPD != nullptr) {
        // The selector has to be spelt as the line is printed, with the trailing dot: RGB8.1. for
        // depth 8 and RGB16.1. for depth 16.
        const std::string selector = depth == 8 ? "RGB8.1." : "RGB16.1.";
        ppd_attr_t* attr =
            platform::ppd::findAttr(context->oldPPD, "cupsICCProfile", selector.c_str());
        // The old value is printed between quotation marks again, so it has to pass the same test
        // as any quoted text. If it does not, the folder chosen above stays in force.
        if (attr != nullptr && isQuotable(attr->value)) {
          // An existing file keeps its path; the rule for every reader is to
          // map only /Library/... paths and to take the others as they stand.
          const std::string value = attr->value;
          // The resolved path serves the existence test alone. What gets printed is the value as
          // the old PPD spelt it, so a relocated folder never leaks into the new file.
          const auto resolved = value.starts_with("/Library/") ? platform::resolvePath(value)
                                                               : std::filesystem::path(value);
          if (!resolved.empty() && VQUtilsDoesPathExist(resolved.c_str(), false)) {
            context->output.print("*cupsICCProfile RGB%d.%d./%s: \"%s\"\n", depth, 1, name,
                                  value.c_str());
            continue;
          }
          // The old file is gone, but its path still tells which kind of folder was in use. A path
          // inside a .kelvoicc bundle leads to the fixed folder and any other to the group's
          // folder, whatever commonICC says.
          firstFolder = value.find(".kelvoicc/Contents/Resources") != std::string::npos
                            ? fixedProfileFolder()
                            : folder;
        }
      }
      context->output.print("*cupsICCProfile RGB%d.%d./%s: \"%s/%s\"\n", depth, 1, name,
                            firstFolder.c_str(), name);
      continue;
    }
    // A position without an index at this depth was left out of the menu, so it gets no profile
    // line either.
    if (auto index = profileIndex(p, depth))
      context->output.print("*cupsICCProfile RGB%d.%d./%s: \"%s/%s\"\n", depth, *index, name,
                            folder.c_str(), name);
  }
  return kAutoSetupNoErr;
}

// Rebuilds the Profile section from the queue's own PPD instead of the accessor's list. Unlike
// AutoSetupWriteProfiles it puts the profile lines into the section too, after the menu.
int AutoSetupWriteQueueProfiles(AutoSetupContext* context, SectionSlots& slots) {
  std::string* slot = nullptr;
  const int lookup = slots.find("Profile", &slot);
  ppd_file_t* queue = context->queuePPD.get();
  ppd_attr_t* defaultProfile =
      queue != nullptr
          ? platform::ppd::findAttr(queue, "APDefaultCustomColorMatchingProfile", nullptr)
          : nullptr;
  // Copied into an unquoted line: one word of plain characters only.
  if (defaultProfile == nullptr || defaultProfile->value == nullptr ||
      !isQuotable(defaultProfile->value) || std::strchr(defaultProfile->value, ' ') != nullptr)
    return kAutoSetupFailed;
  // The section's status is looked at after the default profile, so a queue without a usable
  // default reports kAutoSetupFailed even when the section is missing as well.
  if (lookup != kAutoSetupNoErr) return lookup;
  const int depth = colourDepth(context);
  slot->append(formatText("*APDefaultCustomColorMatchingProfile: %s\n", defaultProfile->value));
  slot->append(
      "*cupsICCQualifier2: KLVQProfileID\n\n*OpenUI *KLVQProfileID/ProfileID: PickOne\n"
      "*DefaultKLVQProfileID: 1\n");
  AutoSetupAddTranslation(context, "Translation", "KLVQProfileID", nullptr, 0, "ProfileID");
  ppd_option_t* option = platform::ppd::findOption(queue, "KLVQProfileID");
  // A queue PPD without this option still gets a closed, empty menu, because the OpenUI line has
  // already been added.
  if (option == nullptr) {
    slot->append("*CloseUI: *KLVQProfileID\n\n");
    return lookup;
  }
  for (int p = 1; p <= option->num_choices; ++p) {
    const ppd_choice_t& choice = option->choices[p - 1];
    if (auto index = profileIndex(p, depth)) {
      slot->append(formatText("*KLVQProfileID %d/%s: \"\"\n", *index, choice.text));
      AutoSetupAddTranslation(context, "KLVQProfileID", std::to_string(*index), nullptr, 0,
                              choice.text);
    }
  }
  slot->append("*CloseUI: *KLVQProfileID\n\n");
  // A queue may hold its profile lines numbered by position or by profile index. Positions are
  // tried first, and the first one without a line switches the rest of the list to indexes.
  for (int p = 1; p <= option->num_choices; ++p) {
    const std::string selector = formatText("RGB%d.%d.", depth, p);
    ppd_attr_t* attr = platform::ppd::findAttr(queue, "cupsICCProfile", selector.c_str());
    if (attr != nullptr) {
      // The line was found by position but is written under the index, so that its qualifier
      // agrees with the menu keyword above. A null or unquotable path drops the line.
      if (auto index = profileIndex(p, depth); index && isQuotable(attr->value))
        slot->append(formatText("*cupsICCProfile RGB%d.%d./%s: \"%s\"\n", depth, *index,
                                option->choices[p - 1].text, attr->value));
      continue;
    }
    // Starts at p, not at 1, because the earlier positions have been dealt with. For example, if
    // RGB16.1. and RGB16.2. exist but RGB16.3. does not, position 3 and those after it are looked
    // up by index, such as RGB16.5. when the index is 5.
    for (int q = p; q <= option->num_choices; ++q) {
      auto index = profileIndex(q, depth);
      if (!index) continue;
      const std::string indexSpec = formatText("RGB%d.%d.", depth, *index);
      ppd_attr_t* found = platform::ppd::findAttr(queue, "cupsICCProfile", indexSpec.c_str());
      if (found != nullptr && isQuotable(found->value))
        slot->append(formatText("*cupsICCProfile %s/%s: \"%s\"\n", indexSpec.c_str(),
                                option->choices[q - 1].text, found->value));
    }
    // The inner loop has covered the remaining positions, so going on would write some of them
    // twice.
    break;
  }
  return lookup;
}

// Offers the vertical resolutions of the accessor as square ones: a value of 600 becomes
// 600x600dpi. Both accessor calls come before the section lookup, so their status is the one
// returned when several things fail.
int AutoSetupWriteResolution(AutoSetupContext* context, SectionSlots& slots) {
  OptionList list;
  std::int16_t defaultChoice = 0;
  if (int s = availableValues(context, accessors::kItemResolutionY, &list); s != 0) return s;
  if (int s = defaultValue(context, accessors::kItemResolutionY, &defaultChoice); s != 0) return s;
  std::string* slot = nullptr;
  // Whatever status the lookup gives, the caller sees kAutoSetupNoSection.
  if (slots.find("Resolution", &slot) != kAutoSetupNoErr) return kAutoSetupNoSection;
  if (list.empty()) list = {300};
  // Makes sure that the menu has an entry below 600. {600, 1200} becomes {300, 600, 1200}, while
  // {300, 600} stays as it is, and so does the {300} that replaces an empty list.
  if (std::none_of(list.begin(), list.end(), [](std::int16_t r) { return r < 600; }))
    list.insert(list.begin(), 300);
  slot->append(
      formatText("\n*OpenUI *Resolution/Output Resolution: PickOne\n*OrderDependency: 10 AnySetup "
                 "*Resolution\n*DefaultResolution: %dx%ddpi\n",
                 defaultChoice, defaultChoice));
  AutoSetupAddTranslation(context, "Translation", "Resolution", nullptr, 0, "Output Resolution");
  for (std::int16_t r : list) {
    slot->append(
        formatText("*Resolution %dx%ddpi/%d x %d dpi: \"<</HWResolution[%d %d]>>setpagedevice\"\n",
                   r, r, r, r, r, r));
    // The key repeats the choice keyword, such as 600x600dpi, and the text repeats its label, 600
    // x 600 dpi. The formats have to be changed together with those of the line above.
    AutoSetupAddTranslation(context, "Resolution", formatText("%dx%ddpi", r, r), nullptr, 0,
                            formatText("%d x %d dpi", r, r).c_str());
  }
  slot->append("*CloseUI: *Resolution\n");
  return kAutoSetupNoErr;
}

// Prefers the name already in the old PPD, so that setting up a queue again keeps it. In generated
// mode, or when the old PPD has no such text, title 66 is used.
int AutoSetupWriteColorMatchingName(AutoSetupContext* context) {
  std::string text;
  bool found = false;
  if (!context->generatedMode() && context->oldPPD != nullptr) {
    ppd_attr_t* attr =
        platform::ppd::findAttr(context->oldPPD, "APCustomColorMatchingName", "name");
    // The text is an array inside the attribute and cannot be null, so an absent text shows as an
    // empty string.
    if (attr != nullptr && attr->text[0] != '\0') {
      text = AutoSetupAttributeText(context->oldPPD, attr->text);
      found = true;
    }
  }
  if (!found) {
    auto title = titleText(context, nullptr, 66);
    if (!title) return kAutoSetupFailed;
    text = *title;
  }
  context->output.print("*APCustomColorMatchingName name/%s: \"\"\n", text.c_str());
  // The translations come from title 66 in either case, even when the line above carries text from
  // the old PPD.
  AutoSetupAddTranslation(context, "APCustomColorMatchingName", "name", kPDETitle, 66, nullptr);
  return kAutoSetupNoErr;
}

int AutoSetupWriteColorAdjustMode(AutoSetupContext* context, SectionSlots& slots) {
  std::string* slot = nullptr;
  if (int status = slots.find("KLVQColorAdjustMode", &slot); status != kAutoSetupNoErr)
    return status;
  // Any non-zero setting counts as 1, so the menu can only hold 0 or 1.
  const int mode = context->deviceInfo->colorAdjustMode == 0 ? 0 : 1;
  // The one digit is default, keyword and label at once; mode 1 gives the single choice 1/1.
  slot->append(formatText(
      "\n*OpenUI *KLVQColorAdjustMode/ColorAdjustMode: PickOne\n*DefaultKLVQColorAdjustMode: %d\n"
      "*KLVQColorAdjustMode %d/%d: \"\"\n*CloseUI: *KLVQColorAdjustMode\n",
      mode, mode, mode));
  AutoSetupAddTranslation(context, "Translation", "KLVQColorAdjustMode", nullptr, 0,
                          "ColorAdjustMode");
  const std::string value = std::to_string(mode);
  AutoSetupAddTranslation(context, "KLVQColorAdjustMode", value, nullptr, 0, value.c_str());
  return kAutoSetupNoErr;
}

// Writes the small device options through AutoSetupWriteOption and stops at the first that fails.
// Options written before that point stay in their sections.
int AutoSetupWriteDeviceOptions(AutoSetupContext* context, SectionSlots& slots) {
  const AutoSetupDeviceInfo& info = *context->deviceInfo;
  // Reduces the status to success or failure, so each option that cannot be written ends in
  // kAutoSetupFailed whatever the cause was.
  auto write = [&](const char* keyword, std::int32_t def, const OptionList& list) {
    return AutoSetupWriteOption(context, keyword, def, list, slots, false, false) ==
           kAutoSetupNoErr;
  };
  // With mediaSense 1 the user gets the choices 0 and 1, with 1 as default. Otherwise the option
  // is still written, but with 10 as its single value.
  if (info.mediaSense == 1 ? !write("KLVQMediaSense", 1, {0, 1})
                           : !write("KLVQMediaSense", 10, {10}))
    return kAutoSetupFailed;
  OptionList rolls;
  // A list that cannot be read counts as having no roll. So does an empty one, because all_of is
  // true when there is nothing to test.
  const bool noRoll =
      availableValues(context, accessors::kItemRollSupplies, &rolls) != kAutoSetupNoErr ||
      std::all_of(rolls.begin(), rolls.end(),
                  [](std::int16_t v) { return v == accessors::kSupplyNone; });
  bool plainMedia = false;
  // Looks for media number 0 among the loaded media, so AutoSetupLoadMediaData must have filled
  // the list beforehand.
  for (int i = 0; i < context->mediaCount; ++i)
    plainMedia = plainMedia || context->mediaNumbers[static_cast<std::size_t>(i)] == 0;
  // The stapling side is left out as soon as a roll supply exists. Without one it needs media
  // number 0 in the list, or a context that works from the queue's PPD.
  if (noRoll && (plainMedia || context->usesQueuePPD()))
    if (!write("KLVQStapleSide", 1, {1, 2, 3, 4})) return kAutoSetupFailed;
  const std::int16_t staple = info.extddiStapleSupport != 0 ? 1 : 0;
  if (!write("KLVQExtDDIStapleMarginSupport", staple, {staple})) return kAutoSetupFailed;
  // This test differs from the staple one above: there any non-zero value counts as support, here
  // only 1 does. A table value of 2 would give 1 for stapling and 0 here.
  const std::int16_t app = info.extddiSupportApp == 1 ? 1 : 0;
  if (!write("KLVQExtDDISupportAppType", app, {app})) return kAutoSetupFailed;
  QKDEVICE2* device = context->accessor->GetLPQKDEVICE2();
  // Keeps the low four bits, so a switch of 0x23 is written as 3. Without a device record the
  // value is 0.
  const std::int16_t tableSwitch =
      device != nullptr ? static_cast<std::int16_t>(device->tableSwitch & 0xF) : 0;
  if (!write("KLVQTableSwitchInfo", tableSwitch, {tableSwitch})) return kAutoSetupFailed;
  return kAutoSetupNoErr;
}

// Writes to the output directly instead of into a section. A duplexUI of 1 gives the KLVQDuplex
// option with numbered choices, and any other value gives the standard Duplex option with titles
// from the accessor's texts.
int AutoSetupWriteDuplex(AutoSetupContext* context) {
  PPDOutput& out = context->output;
  if (context->deviceInfo->duplexUI == 1) {
    out.append(
        "\n*OpenUI *KLVQDuplex/Duplex: PickOne\n*DefaultKLVQDuplex: 1\n"
        "*KLVQDuplex 1/None: \"<</Duplex false>>setpagedevice\"\n"
        "*KLVQDuplex 2/Duplex - Long Edge: \"<</Duplex true/Tumble false>>setpagedevice\"\n"
        "*KLVQDuplex 3/Duplex - Short Edge: \"<</Duplex true/Tumble true>>setpagedevice\"\n"
        "*CloseUI: *KLVQDuplex\n");
    AutoSetupAddTranslation(context, "Translation", "KLVQDuplex", nullptr, 0, "Duplex");
    AutoSetupAddTranslation(context, "KLVQDuplex", "1", nullptr, 0, "None");
    AutoSetupAddTranslation(context, "KLVQDuplex", "2", nullptr, 0, "Duplex - Long Edge");
    AutoSetupAddTranslation(context, "KLVQDuplex", "3", nullptr, 0, "Duplex - Short Edge");
    return kAutoSetupNoErr;
  }
  auto title = titleText(context, "Duplex", 86);
  if (!title) return kAutoSetupFailed;
  // The menu is collected in a string and appended at the end, so a choice text that cannot be
  // found leaves no half-written menu in the output.
  std::string block = formatText("\n*OpenUI *%s/%s: PickOne\n", "Duplex", title->c_str());
  AutoSetupAddTranslation(context, "Translation", "Duplex", kPDETitle, 86, nullptr);
  block += formatText("*Default%s: %s\n", "Duplex", "None");
  struct Choice {
    const char* key;
    const char* code;
  };
  const Choice choices[] = {{"None", "<</Duplex false>>setpagedevice"},
                            {"DuplexNoTumble", "<</Duplex true/Tumble false>>setpagedevice"},
                            {"DuplexTumble", "<</Duplex true/Tumble true>>setpagedevice"}};
  // Choice texts are numbered from 1 while the array starts at 0: text 1 belongs to None, 2 to
  // DuplexNoTumble and 3 to DuplexTumble. Reordering the array would give the choices wrong
  // labels.
  for (int i = 0; i < 3; ++i) {
    auto text = choiceText(context, "Duplex", i + 1);
    if (!text) return kAutoSetupFailed;
    block +=
        formatText("*%s %s/%s: \"%s\"\n", "Duplex", choices[i].key, text->c_str(), choices[i].code);
    AutoSetupAddTranslation(context, "Duplex", choices[i].key, "Duplex", i + 1, nullptr);
  }
  block += formatText("*CloseUI: *%s\n", "Duplex");
  out.append(block);
  return kAutoSetupNoErr;
}

namespace {

// Takes the default menu settings for the medium and asks which duplex values go with it; value 2
// must be among them. A query that fails counts as no duplex, so the medium ends up constrained.
bool mediaAllowsDuplex(AutoSetupContext* context, std::int16_t media) {
  MenuSettings settings = defaultMenuSettings(context, media);
  settings.set(accessors::kSlotMarginType, defaultOr(context, accessors::kItemMarginType, 0));
  // The query starts from duplex set to 0, so that the answer depends on the medium and not on a
  // duplex setting that happens to be the default.
  settings.set(accessors::kSlotDuplexPrinting, 0);
  OptionList duplex;
  return menuLinkInfo(context, settings, accessors::kItemMediaType, accessors::kItemDuplexPrinting,
                      &duplex) == kAutoSetupNoErr &&
         contains(duplex, 2);
}

}  // namespace

// Constraints are written for a duplexUI of 2 when the device offers duplex value 2 at all. They
// name the standard Duplex option, which AutoSetupWriteDuplex writes for that setting.
int AutoSetupWriteDuplexConstraints(AutoSetupContext* context) {
  if (context->deviceInfo->duplexUI != 2 || !itemOffers(context, accessors::kItemDuplexPrinting, 2))
    return kAutoSetupNoErr;
  context->output.append("\n");
  for (int i = 0; i < context->mediaCount; ++i) {
    if (mediaAllowsDuplex(context, context->mediaNumbers[static_cast<std::size_t>(i)])) continue;
    // IDs and numbers are parallel arrays: the number at i answers the duplex question and the ID
    // at i is the keyword in the media menu.
    const std::uint32_t id = context->mediaIDs[static_cast<std::size_t>(i)];
    // With no choice after Duplex, the constraint covers its choices other than None. The pair is
    // written in both directions, so for ID 5 KLVQMediaType 5 excludes Duplex and Duplex excludes
    // KLVQMediaType 5.
    context->output.print("*UIConstraints: *%s %u *Duplex\n", "KLVQMediaType", id);
    context->output.print("*UIConstraints: *Duplex *%s %u\n", "KLVQMediaType", id);
  }
  return kAutoSetupNoErr;
}

// Writes the roll feed unit as an installable option. Models that do not support it, and the two
// IDs tested here, succeed without any output.
int AutoSetupWriteInstallableOptions(AutoSetupContext* context) {
  if (context->deviceInfo->rollOptionSupported != 1 || context->modelID == 617 ||
      context->modelID == 618)
    return kAutoSetupNoErr;
  // The unit is taken as present unless the queue or the device query says otherwise. In generated
  // mode nothing is asked and True stays.
  const char* defaultChoice = "True";
  if (!context->generatedMode()) {
    // An existing queue takes precedence: the query result is looked at only when there is no
    // printer ID.
    if (context->printerID != nullptr) {
      auto path = VQUtilsCreatePPDPathWithPrinterID(context->printerID);
      platform::ppd::File queue = platform::ppd::open(path ? path->c_str() : nullptr);
      ppd_option_t* option =
          queue ? platform::ppd::findOption(queue.get(), "KLVQRollFeedUnit") : nullptr;
      // Only an explicit False in the queue changes the default. A PPD that cannot be opened, or
      // one without the option, leaves it at True.
      if (option != nullptr && std::strcmp(option->defchoice, "False") == 0)
        defaultChoice = "False";
    } else if (context->queryResult != nullptr && !context->queryResult->hasOptionBin) {
      defaultChoice = "False";
    }
  }
  auto title = titleText(context, "KLVQRollFeedUnit", 318);
  if (!title) return kAutoSetupFailed;
  const char* k = "KLVQRollFeedUnit";
  // The argument order matters, since the keyword is passed five times with the title and the
  // default in between. The choices are labelled 0 and 1, and the closing lines mirror the opening
  // ones.
  context->output.print(
      "*OpenGroup: InstallableOptions\n*OpenUI *%s/%s: Boolean\n*Default%s: %s\n*%s False/0: \"\"\n"
      "*%s True/1: \"\"\n*CloseUI: *%s\n*CloseGroup: InstallableOptions\n\n",
      k, title->c_str(), k, defaultChoice, k, k, k);
  AutoSetupAddTranslation(context, "Translation", k, kPDETitle, 318, nullptr);
  return kAutoSetupNoErr;
}

}  // namespace queuesetup
