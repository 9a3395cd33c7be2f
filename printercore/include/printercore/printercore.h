// Printercore: the shared printer utility framework that every deliverable
// of the suite links. Include this header, or the family headers it lists.
#pragma once

#include "printercore/control_commands.h"
#include "printercore/cstring.h"
#include "printercore/folder.h"
#include "printercore/forms.h"
#include "printercore/manual_urls.h"
#include "printercore/media_ids.h"
#include "printercore/model.h"
#include "printercore/paper.h"
#include "printercore/ppd.h"
#include "printercore/ppdx.h"
#include "printercore/resource_paths.h"
#include "printercore/settings.h"
#include "printercore/status.h"
#include "printercore/survey.h"
#include "printercore/survey_plugin.h"
#include "printercore/utils.h"
