// Keyword <-> 16-bit ID conversions of paper sizes, media types and input
// bins (ZEPUtilsConvertID).
#include <cstring>
#include <string_view>

#include "printercore/media_ids.h"
#include "printercore/status.h"
#include "text.h"

namespace {

struct KeywordID {
  const char* keyword;
  std::int16_t id;
};

// Searched top down in both directions and the first match wins, so a new row needs a keyword and
// an ID that no other row has, or it will not convert back to itself.
constexpr KeywordID kPaperSizes[] = {
    {"iso_a5_148x210mm", 1},
    {"iso_a4_210x297mm", 3},
    {"iso_a3_297x420mm", 5},
    {"iso_a2_420x594mm", 7},
    {"iso_a1_594x841mm", 101},
    {"iso_a0_841x1189mm", 100},
    {"jis_b5_182x257mm", 8},
    {"jis_b4_257x364mm", 10},
    {"jis_b3_364x515mm", 12},
    {"jis_b2_515x728mm", 105},
    {"jis_b1_728x1030mm", 104},
    {"jis_b0_1030x1456mm", 162},
    {"na_letter_8.5x11in", 13},
    {"na_legal_8.5x14in", 15},
    {"na_ledger_11x17in", 17},
    {"jpn_hagaki_100x148mm", 20},
    {"custom_kelvo_329x483mm", 44},
    {"na_number-10_4.125x9.5in", 46},
    {"iso_dl_110x220mm", 47},
    {"jpn_you4_105x235mm", 48},
    {"jpn_you6_98x190mm", 49},
    {"custom_kelvo_89x127mm", 50},
    {"custom_kelvo_127x178mm", 51},
    {"na_index-4x6_4x6in", 52},
    {"custom_kelvo_55x91mm", 54},
    {"na_5x7_5x7in", 55},
    {"jpn_chou3_120x235mm", 58},
    {"jpn_chou4_90x205mm", 59},
    {"custom_kelvo_355x431mm", 71},
    {"custom_kelvo_254x304mm", 72},
    {"custom_kelvo_203x254mm", 73},
    {"iso_a6_105x148mm", 99},
    {"na_c_17x22in", 19},
    {"custom_kelvo_215x345mm", 141},
    {"custom_kelvo_215.9x317.5mm", 142},
    {"na_oficio_8.5x13.4in", 143},
    {"na_foolscap_8.5x13in", 144},
    {"na_executive_7.25x10.5in", 145},
    {"iso_c5_162x229mm", 146},
    {"na_monarch_3.875x7.5in", 147},
    {"custom_kelvo_216x355mm", 148},
    {"custom_kelvo_200x148mm", 57},
    {"iso_b4_250x353mm", 161},
    {"iso_b3_353x500mm", 160},
    {"iso_b2_500x707mm", 159},
    {"iso_b1_707x1000mm", 158},
    {"iso_b0_1000x1414mm", 157},
    {"na_super-b_13x19in", 164},
    {"na_e_34x44in", 115},
    {"asme_f_28x40in", 163},
    {"na_d_22x34in", 116},
    {"na_10x15_10x15in", 175},
    {"na_arch-e_36x48in", 124},
    {"na_wide-format_30x42in", 125},
    {"custom_kelvo_26x38in", 165},
    {"custom_kelvo_27x39in", 166},
    {"na_arch-d_24x36in", 126},
    {"na_arch-c_18x24in", 128},
    {"na_arch-b_12x18in", 130},
    {"na_arch-a_9x12in", 132},
    {"iso_c0_917x1297mm", 167},
    {"iso_c1_648x917mm", 168},
    {"iso_c2_458x648mm", 169},
    {"iso_c3_324x458mm", 170},
    {"iso_c4_229x324mm", 171},
    {"custom_kelvo_17x24in", 156},
    {"custom_kelvo_16x20in", 176},
    {"custom_kelvo_12x16in", 174},
    {"custom_kelvo_18x22in", 173},
    {"custom_kelvo_20x24in", 172},
    {"custom_kelvo_20x30in", 177},
    {"custom_kelvo_30x40in", 178},
    {"custom_kelvo_42x60in", 179},
    {"custom_kelvo_44x62in", 180},
    {"custom_kelvo_50x70in", 181},
    {"custom_kelvo_54x76in", 182},
    {"custom_kelvo_60x84in", 183},
    {"custom_kelvo_13x22in", 184},
    {"custom_kelvo_300x900mm", 185},
    {"custom_kelvo_127x127mm", 186},
    {"custom_kelvo_89x89mm", 187},
    {"UserDefinitionSize", 256},
};
// Pins the row count: adding or dropping a row stops the build until the number is changed too.
static_assert(sizeof(kPaperSizes) / sizeof(kPaperSizes[0]) == 82);

constexpr KeywordID kMediaTypes[] = {
    {"stationery", 0},
    {"custom-media-type-kelvo-3", 50},
    {"custom-media-type-kelvo-5", 51},
    {"custom-media-type-kelvo-17", 63},
    {"custom-media-type-kelvo-6", 42},
    {"custom-media-type-kelvo-15", 28},
    {"custom-media-type-kelvo-11", 27},
    {"custom-media-type-kelvo-12", 7},
    {"custom-media-type-kelvo-19", 36},
    {"custom-media-type-kelvo-18", 8},
    {"custom-media-type-kelvo-14", 68},
    {"custom-media-type-kelvo-9", 16},
    {"custom-media-type-kelvo-36", 70},
    {"custom-media-type-kelvo-13", 54},
    {"custom-media-type-kelvo-38", 71},
    {"custom-media-type-kelvo-40", 72},
    {"custom-media-type-kelvo-43", 80},
    {"custom-media-type-kelvo-37", 10000},
    {"custom-media-type-kelvo-39", 10001},
};
static_assert(sizeof(kMediaTypes) / sizeof(kMediaTypes[0]) == 19);

constexpr KeywordID kInputBins[] = {
    {"inputbin_p1", 1}, {"inputbin_p2", 2},   {"inputbin_p3", 3},    {"inputbin_p4", 4},
    {"inputbin_p5", 5}, {"inputbin_p6", 6},   {"inputbin_p7", 7},    {"inputbin_p8", 8},
    {"inputbin_p9", 9}, {"inputbin_p10", 10}, {"cassette_auto", 20}, {"manual_auto", 21},
    {"roll_auto", 22},  {"auto", 23},
};
static_assert(sizeof(kInputBins) / sizeof(kInputBins[0]) == 14);

// The first three name a table above; MediaChain goes through the 32-bit media ID instead, and Bad
// is a type and option pair with no conversion.
enum class Choice { MediaTypes, PaperSizes, InputBins, MediaChain, Bad };

// The selecting field depends on the direction: type for keyword to ID, option for ID to keyword.
// A record with type 2 and option 1 therefore reads the paper sizes one way and the media types
// the other way.
Choice choose(const ZEPConvertIDRecord& record, int kind) {
  if (kind == kZEPConvertKeywordToID) {
    switch (record.type) {
      case 1:
        return Choice::MediaTypes;
      case 2:
        return Choice::PaperSizes;
      case 3:
        return Choice::InputBins;
      case 4:
        return record.option == 1 ? Choice::MediaChain : Choice::Bad;
      default:
        return Choice::Bad;
    }
  }
  // Must come before the switch, where option 1 alone would pick the plain media type table.
  if (record.type == 4 && record.option == 1) return Choice::MediaChain;
  switch (record.option) {
    case 1:
      return Choice::MediaTypes;
    case 10:
      return Choice::PaperSizes;
    case 99:
      return Choice::InputBins;
    default:
      return Choice::Bad;
  }
}

// N is deduced from the array, so both loops cover the whole table without a separate count. When
// nothing matches, the record is left as it was.
template <std::size_t N>
int convertWithTable(const KeywordID (&table)[N], ZEPConvertIDRecord& record, int kind) {
  if (kind == kZEPConvertKeywordToID) {
    // The length is capped at keywordSize, so a keyword that fills its buffer without a
    // terminating zero is not read past the end.
    const std::string_view keyword(record.keyword, strnlen(record.keyword, record.keywordSize));
    for (const KeywordID& row : table) {
      if (printercore::equalsIgnoringCase(keyword, row.keyword)) {
        record.ID = row.id;
        return kPCNoErr;
      }
    }
    return kPCErrGeneric;
  }
  for (const KeywordID& row : table) {
    if (row.id == record.ID) {
      const std::size_t length = std::strlen(row.keyword);
      // The terminating zero needs room as well: "stationery" has 10 characters and fits a
      // keywordSize of 11 but not 10. On failure the buffer is not touched.
      if (length >= record.keywordSize) return kPCErrGeneric;
      std::memcpy(record.keyword, row.keyword, length + 1);
      return kPCNoErr;
    }
  }
  return kPCErrGeneric;
}

}  // namespace

extern "C" int ZEPUtilsConvertID(ppd_file_t* ppd, ZEPConvertIDRecord* record, int kind) {
  if (record == nullptr) return kPCErrBadParam;
  // Checked first because choose() and convertWithTable() take anything other than keyword to ID
  // as the opposite direction.
  if (kind != kZEPConvertKeywordToID && kind != kZEPConvertIDToKeyword) return kPCErrBadParam;

  // A missing keyword is accepted only for keyword to ID, where it stands for "no selection" and
  // yields a reserved ID. Past this block the buffer exists and holds at least one byte.
  if (record->keyword == nullptr || record->keywordSize == 0) {
    if (kind != kZEPConvertKeywordToID) return kPCErrBadParam;
    // Either field is enough here, unlike in choose(), and paper size is tested first: type 1 with
    // option 10 gives kZEPNoPaperSizeID. Type 4 with option 1 falls to the media type branch
    // below.
    if (record->type == 2 || record->option == 10) {
      record->ID = kZEPNoPaperSizeID;
    } else if (record->type == 1 || record->option == 1) {
      record->ID = kZEPNoMediaTypeID;
    } else {
      return kPCErrBadParam;
    }
    return kPCNoErr;
  }

  switch (choose(*record, kind)) {
    case Choice::Bad:
      return kPCErrBadParam;
    case Choice::MediaTypes:
      return convertWithTable(kMediaTypes, *record, kind);
    case Choice::PaperSizes:
      return convertWithTable(kPaperSizes, *record, kind);
    case Choice::InputBins:
      // The PPD has to be present although its contents are not read; the bins come from the fixed
      // table.
      if (ppd == nullptr) return kPCErrGeneric;
      if (kind == kZEPConvertIDToKeyword) {
        // Cleared before the ID is checked, so a failed lookup leaves an empty string and not the
        // caller's old text.
        record->keyword[0] = '\0';
        if (record->ID <= 0) return kPCErrGeneric;
      }
      return convertWithTable(kInputBins, *record, kind);
    case Choice::MediaChain: {
      // Shares the caller's buffer, so the reverse conversion below writes the keyword straight
      // into the record.
      ZEPMediaIDRecord media{record->keyword, record->keywordSize, 0};
      ZEPMediaID2Record ids{record->ID, 0};
      if (kind == kZEPConvertKeywordToID) {
        // Keyword to 32-bit ID, then 32-bit to 16-bit ID. record->ID is assigned only after both
        // steps succeed, and the status of the failing step is passed on. Without a PPD both steps
        // can still work from the built-in list.
        if (const int status = ZEPUtilsConvertMediaID(ppd, &media, 0); status != kPCNoErr)
          return status;
        ids.mediaID32 = media.mediaID;
        if (const int status = ZEPUtilsConvertMediaID2(ppd, &ids, 0); status != kPCNoErr)
          return status;
        record->ID = ids.mediaID16;
        return kPCNoErr;
      }
      // The same chain backwards: 16-bit to 32-bit ID, then to the keyword. The second step needs
      // a PPD, so this direction fails without one even when the first step finds the ID in the
      // built-in list.
      if (ZEPUtilsConvertMediaID2(ppd, &ids, 1) != kPCNoErr) return kPCErrGeneric;
      media.mediaID = ids.mediaID32;
      return ZEPUtilsConvertMediaID(ppd, &media, 1);
    }
  }
  // Each Choice returns inside the switch; this return covers the path after it that the compiler
  // cannot rule out.
  return kPCErrBadParam;
}
