#include "v1/model/command_tables.h"

namespace optionhub::v1 {

CommandTableEntryPoints CommandTableEntryPoints::library() {
  return CommandTableEntryPoints{GetDefaultQKNameData, GetComComTableFormatType, CommandComp2,
                                 QKCMGetProfileInfoC};
}

}  // namespace optionhub::v1
