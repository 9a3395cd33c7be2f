// Paths of the per-model database and colour-profile bundles.
//
// Each starts from the database folder (folder type 13) or the ICC profile
// folder (type 17), adds "/" and the bundle's name, and drops every space and
// hyphen from the bundle's part of the path ("KLV-T1000 Pro" gives
// "ZEPKLVT1000Pro.db"). A model name or version that could not be one path
// component (it holds "/", "..", or control characters) gives none.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// "<database>/ZEP<model>.db/Contents/Resources", or with a version
// "<database>/<version>/<model>.db/Contents/Resources".
std::optional<std::string> VQUtilsCreateNameTblPath(std::string_view modelName,
                                                    std::optional<std::string_view> version);
// "<database>/ZEP<model>.dbgrp/Contents/Resources".
std::optional<std::string> VQUtilsCreateDBGroupTblPathWithDeviceID(std::string_view modelName);
// "<ICC profiles>/<model>.kelvoicc".
std::optional<std::string> VQUtilsCreateICCProfilePathWithDeviceID(std::string_view modelName);

extern "C" {
// The same for the model of a model ID; none for an unknown model. The
// results are malloc'ed; the caller frees them.
char* VQUtilsCreateDBGroupTblPathWithModelID(std::int16_t modelID);
// "<database>/ZEP<model>.unifdb/Contents/Resources" for a database-group ID
// (ID - 10000 from 10001 on); the bare folder for an unknown model.
char* VQUtilsCreateNameTblPathWithDBGroupID(std::int16_t dbGroupID);
// "<ICC profiles>/<model>.kelvoicc/Contents/Resources" for a profile-group ID
// up to 20000, "<ICC profiles>/<model>_unif.kelvoicc/Contents/Resources" for
// ID - 20000 from 20001 on; the bare folder for an unknown model.
char* VQUtilsCreateICCProfilePathWithProfileGroupID(std::int16_t profileGroupID);
}
