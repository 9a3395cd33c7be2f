// The built-in media table and the per-model media lists.
//
// Every keyword is "custom-media-type-kelvo-00000000-0000-0000-0000-"
// followed by 12 upper-case hexadecimal digits (the first row has "000F" as
// its fourth group); the rows below give that last group without leading
// zeros.
#include "media_tables.h"

#include <algorithm>
#include <vector>

namespace printercore::media {

namespace {

// Expands a compact table of hexadecimal groups and numeric IDs into full keyword rows and hands
// out read-only views of them by printer model. One pass over the source table fills three lists
// side by side, while short lists of groups decide which rows enter a model's list and which have
// their ID replaced by kNone. The views point into one function-local static object, built on the
// first request and unchanged afterwards, so callers share the rows and own nothing.
struct SourceRow {
  const char* lastGroup;
  std::uint32_t mediaID;
};

constexpr SourceRow kBuiltIn[] = {
    {"1", 200},    {"44", 0},     {"7", 16},     {"11B", 50},   {"129", 51},   {"2005", 63},
    {"CC", 42},    {"57", 68},    {"4C", 66},    {"1A", 28},    {"2010", 30},  {"2011", 8},
    {"2012", 56},  {"2013", 27},  {"2014", 54},  {"2015", 7},   {"2016", 30},  {"2017", 31},
    {"2018", 32},  {"2019", 18},  {"2020", 30},  {"10E", 81},   {"12F", 82},   {"106", 83},
    {"2024", 84},  {"1E", 85},    {"F6", 86},    {"138", 87},   {"D7", 88},    {"F1", 89},
    {"164", 90},   {"111", 91},   {"149", 92},   {"14A", 93},   {"139", 94},   {"13A", 95},
    {"14B", 96},   {"14C", 97},   {"14D", 98},   {"14E", 99},   {"13B", 104},  {"13C", 105},
    {"110", 106},  {"141", 107},  {"142", 108},  {"2B", 109},   {"39", 110},   {"3A", 111},
    {"3B", 112},   {"124", 113},  {"125", 114},  {"3C", 115},   {"12B", 116},  {"46", 117},
    {"137", 118},  {"24", 119},   {"25", 120},   {"120", 121},  {"128", 122},  {"105", 123},
    {"12A", 124},  {"104", 125},  {"5B", 126},   {"CA", 127},   {"48", 129},   {"2065", 151},
    {"2066", 155}, {"2067", 149}, {"2068", 158}, {"2089", 150}, {"2090", 169}, {"2091", 163},
    {"2093", 160}, {"2094", 162}, {"2099", 167}, {"2100", 166}, {"15D", 73},   {"15E", 74},
    {"153", 75},   {"154", 76},   {"4005", 78},  {"160", 77},   {"156", 130},  {"157", 131},
    {"4009", 132}, {"4010", 133}, {"15F", 134},  {"158", 135},  {"159", 136},  {"15A", 137},
    {"155", 138},  {"4016", 79},  {"4017", 152}, {"4018", 153}, {"4019", 156}, {"4020", 157},
    {"4028", 165}, {"2D", 139},   {"2E", 140},   {"2F", 141},   {"30", 142},   {"31", 143},
    {"32", 144},   {"33", 145},   {"34", 146},   {"35", 147},   {"36", 148},
};
// The public header promises 107 rows, so a row added or lost has to be changed in both places.
static_assert(sizeof(kBuiltIn) / sizeof(kBuiltIn[0]) == 107);

// The value 30 also stands in the source table itself, for "2010", "2016" and "2020", so a 30 in a
// result does not show that a list replaced the ID.
constexpr std::uint32_t kNone = 30;

// Models 462 and 463: these rows, some of them without a media ID.
constexpr const char* kListAKeep[] = {
    "44",   "7",    "11B",  "129",  "2005", "CC",   "57",   "4C",   "1A",   "2010",
    "2011", "2012", "2013", "2014", "2015", "2016", "2017", "2018", "2019", "2020",
    "15D",  "15E",  "153",  "154",  "4005", "160",  "4016", "2D",   "2E",   "2F",
    "30",   "31",   "32",   "33",   "34",   "35",   "36"};
constexpr const char* kListANone[] = {"7",    "57", "2011", "2014", "2017", "2018",
                                      "2019", "2D", "2E",   "2F",   "30",   "31",
                                      "32",   "33", "34",   "35",   "36"};
// The other models of the directory: the built-in table without these rows,
// and these rows without a media ID.
constexpr const char* kListBDrop[] = {"2067", "2068", "2089", "2090", "2091",
                                      "2093", "2094", "2099", "2100", "4028"};
constexpr const char* kListBNone[] = {"2011", "2014", "2017", "2018", "2019"};

// Taking the array by reference keeps its length N. The string_view comparison matches whole
// groups by content and is case-sensitive.
template <std::size_t N>
bool listed(const char* const (&list)[N], std::string_view group) {
  return std::any_of(std::begin(list), std::end(list), [&](const char* g) { return group == g; });
}

std::string keywordFor(std::string_view lastGroup, bool first) {
  std::string keyword = first ? "custom-media-type-kelvo-00000000-0000-0000-000F-"
                              : "custom-media-type-kelvo-00000000-0000-0000-0000-";
  // Left-pads the group to 12 digits: "11B" gets nine zeros and ends as "00000000011B". A group
  // longer than 12 characters would wrap the unsigned subtraction.
  keyword.append(12 - lastGroup.size(), '0');
  keyword += lastGroup;
  return keyword;
}

struct Lists {
  std::vector<Row> builtIn, listA, listB;
  Lists() {
    bool first = true;
    // Only the first source row, "1", gets the "000F" prefix, so that row has to stay at the top
    // of kBuiltIn.
    for (const SourceRow& source : kBuiltIn) {
      const Row row{keywordFor(source.lastGroup, first), source.mediaID};
      first = false;
      builtIn.push_back(row);
      // The list keeps the order of kBuiltIn, not of kListAKeep. Group "7" has ID 16 in the
      // built-in list but 30 here, while "44" keeps its 0.
      if (listed(kListAKeep, source.lastGroup)) {
        listA.push_back(
            Row{row.keyword, listed(kListANone, source.lastGroup) ? kNone : row.mediaID});
      }
      // Ten rows drop out, which leaves 97. Group "2011" stays, but with 30 in place of 8.
      if (!listed(kListBDrop, source.lastGroup)) {
        listB.push_back(
            Row{row.keyword, listed(kListBNone, source.lastGroup) ? kNone : row.mediaID});
      }
    }
  }
};

const Lists& lists() {
  // Initialisation of a local static runs once even when threads race, and the spans handed out
  // stay valid because the vectors never change again.
  static const Lists built;
  return built;
}

bool inRange(std::int16_t id, std::int16_t low, std::int16_t high) {
  return id >= low && id <= high;
}

// The models with list B (70 models).
bool hasListB(std::int16_t id) {
  // Both ends of a range count. IDs in the gaps, such as 480 or 651, fall through to the built-in
  // table.
  return inRange(id, 472, 479) || inRange(id, 501, 508) || inRange(id, 538, 549) ||
         inRange(id, 574, 578) || inRange(id, 581, 585) || inRange(id, 611, 618) ||
         inRange(id, 625, 630) || id == 638 || id == 639 || id == 650 || id == 652 || id == 653 ||
         id == 655 || inRange(id, 665, 670) || inRange(id, 675, 680);
}

}  // namespace

std::span<const Row> builtIn() { return lists().builtIn; }

std::span<const Row> forModel(std::int16_t modelID) {
  // Neither ID lies in a list B range, so the order of these two tests does not affect the result.
  if (modelID == 462 || modelID == 463) return lists().listA;
  if (hasListB(modelID)) return lists().listB;
  return lists().builtIn;  // models 586 to 589 and every model without a list
}

}  // namespace printercore::media
