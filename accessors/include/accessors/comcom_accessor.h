// ComComAccessor: one model's session with the command tables. It finds the
// model's table files, keeps the records the tables read and write, knows the
// table format type, and turns each kind of query into one CommandComp2 call.
// ComComAccessorInterface owns exactly one session.
//
// There is no CreateCStringWithCFString (a C-string copy of a system string
// object): the path helpers the session calls answer std::string or a C
// string already, there are no system string objects to convert on this
// platform, and the one copy the session keeps (the name-table path in the
// parameter record) is made where it is stored.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "commandtables/commandtables2.h"
#include "mediatables/mediatables.h"
#include "platform/printing/cups_ppd.h"
#include "printercore/ppd.h"

class ComComAccessor {
 public:
  ComComAccessor();
  ~ComComAccessor();
  ComComAccessor(const ComComAccessor&) = delete;
  ComComAccessor& operator=(const ComComAccessor&) = delete;

  // Model ID and the queue's PPD (null: the tables are found from the model
  // ID). 0, -10000 when the records cannot be allocated, or the status of
  // locating the tables.
  int Initialize(std::int16_t modelID, ppd_file_t* ppd);
  int AllocateMemory();
  // Locates the tables and fills the default name-data result.
  int GetReady(std::int16_t* defaultNameDataResult);
  // The device record's table-switch value: the argument when the name data
  // allows switching, else 0.
  void DoSetTableSwitchInfo(long tableSwitch);
  void DoGetTableSwitchInfoFromPPD();

  // Queries; each answers the component's status (sign-extended), or -1
  // when its answer holds an item count outside 0..3,361.
  // settings: media type, quality, supply, halftone, banner, cartridge, gray
  // scale, margin type, duplex, special mode, paper size (null: not given).
  int DoGetMenuLinkInfo(const std::array<const std::int16_t*, 11>& settings, std::int16_t changed,
                        tagRVAL* record);
  int DoGetMediaGroupInfo(std::int16_t group, std::int16_t paperSize);
  int DoGetAvailableValues();
  int GetOverMargin(std::int16_t duplex, std::int16_t paperSize, std::int16_t key44,
                    std::int16_t key45, std::int16_t key50);
  int DoGetDefaultValue();
  int DoGetDuplexAutoInfo();
  int DoGetEnumMargin(long width, long height, std::int16_t paperSize, std::int16_t mediaType,
                      std::int16_t supply, std::int16_t banner, std::int16_t marginType,
                      std::int16_t duplex, std::int16_t key44, std::int16_t key45);
  int DoGetMediaSupplyInfo(std::int16_t supply);
  int DoGetMediaInfo(std::int16_t mediaType);
  int DoGetDiscTrayInfo();
  int DoGetESCCOMMAND();
  int DoGetCOMPARM();
  int DoGetTOLMSupplyCmdInfo(std::int16_t supply);

  // Profiles. settings: media type, quality, halftone, cartridge, gray
  // scale, margin type, special mode, duplex (null: not sent).
  int DoGetProfileInfoC(const std::array<const std::int16_t*, 8>& settings, std::int16_t selector,
                        QkProfileInfo* first, QkProfileInfo* second);
  struct ProfileListDeleter {
    void operator()(QkProfileInfo* list) const;
  };
  using ProfileList = std::unique_ptr<QkProfileInfo, ProfileListDeleter>;
  // The number of profile records (then *list holds them), or -1 for none.
  int DoGetProfileInfoList(ProfileList* list);

  std::int16_t DoGetDefaultQKNameData() const { return defaultNameDataResult_; }
  QkNameData* DoGetLPQKNAMEINFO() { return nameData_.get(); }
  QKDEVICE2* DoGetLPQKDEVICE2() { return device_.get(); }
  QkParm* DoGetLPQKPARM() { return parameters_.get(); }
  tagRVAL DoGetRVAL() const { return query_; }
  std::uint16_t tableFormatType() const { return tableFormatType_; }
  const tagChangeInfo& changeInfo() const { return changeInfo_; }

 private:
  // Runs the command in command_ on the given record (the session's own
  // query record unless said otherwise).
  int run(std::int16_t command, tagRVAL* record = nullptr);
  int prepareFromPPD();
  int prepareFromModel();
  int keepNameTablePath(const char* path);

  std::unique_ptr<tagPCCR> command_;
  std::unique_ptr<QkNameData> nameData_;
  std::unique_ptr<tagQkQuery[]> items_;
  std::unique_ptr<tagQKPaperSize> paper_;
  tagRVAL query_{};
  std::unique_ptr<QKDEVICE2> device_;
  std::unique_ptr<QkParm> parameters_;
  std::int16_t defaultNameDataResult_ = -1;
  ppd_file_t* ppd_ = nullptr;
  std::int16_t modelID_ = 0;
  tagChangeInfo changeInfo_{};
  std::uint16_t tableFormatType_ = 0;
};
