/*
 * Prints, for one roll and one cut-sheet queue, what the exported calls answer for version, media,
 * margin and custom paper, then the job's options; it asserts nothing.
 */
#include "device_mode_queues.h"
#include <cstdio>
namespace {
using namespace optionhubtest;
class Explore : public DeviceModeTest {};
TEST_F(Explore, Smoke) {
  addQueue("s611", kRollModel);
  addQueue("l352", kCutSheetModel);
  for (const char* q : {"s611", "l352"}) {
  // A process per queue, because the controller outlives a call and would keep serving the first
  // job's objects.
  runInChild([&] {
    Job job(q);
    bool sup = QKDeviceModeIsSupported(job.session, job.pageFormat, job.settings);
    printf("%s supported %d\n", q, sup);
    int32_t v = 0;
    printf("version %d -> %d\n", job.get(1, &v), v);
    printf("media %d -> %d\n", job.get(4, &v), v);
    int32_t count = 0; printf("media count %d -> %d\n", job.deviceMode(1, 4, &count), count);
    // The spare element keeps data() pointing at real storage when count is 0.
    std::vector<int32_t> ids(count + 1);
    printf("enum %d:", job.deviceMode(4, 4, ids.data())); for (int i=0;i<count;++i) printf(" %d", ids[i]); printf("\n");
    // Names come in 128-byte slots, so name 2 starts at byte 256.
    std::vector<char> names(128 * (count+1));
    printf("names %d:", job.deviceMode(7, 4, names.data())); for (int i=0;i<count;++i) printf(" [%s]", &names[i*128]); printf("\n");
    printf("margin %d -> %d\n", job.get(21, &v), v);
    printf("margin count %d -> %d\n", job.deviceMode(1, 21, &count), count);
    // Width, then length, in hundredths of a millimetre: kRollModel's minimum is 10000 by 12700.
    int32_t mm[2]; printf("min %d -> %d %d\n", job.deviceMode(2, 120, mm), mm[0], mm[1]);
    printf("max %d -> %d %d\n", job.deviceMode(2, 121, mm), mm[0], mm[1]);
    QDMCUSTOMPAPERINFO info{}; printf("custom get %d\n", job.deviceMode(2, 119, &info));
    printf("paper %s\n", job.ppdPaperName().c_str());
    auto opts = print(job);
    for (auto& [k, val] : opts) printf("  %s=%s\n", k.c_str(), val.c_str());
  });
  }
}
}
