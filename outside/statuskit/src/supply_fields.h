// The values of the snapshot's list fields (as the printer writes them,
// components percent-encoded, lists split with "/" and ","), turned into the
// dictionaries Statuskit answers. A field that does not have the shape of its
// kind gives null, never part of an entry.
#pragma once

#include <string_view>

#include "platform/core/value.h"

namespace statuskit {

// "INK": color,level,icon,lower,rgb[+rgb],model,msg per ink.
platform::Value inkInfoOfField(std::string_view value);
// "WST": level,icon,rgb,model,msg per waste-ink entry.
platform::Value wasteInkInfoOfField(std::string_view value);
// "MST": K=V,... in the printer's order; KS and KE stay text.
platform::Value settingInfoOfField(std::string_view value);
// "MED": bin,ctype,type,size,dtct,len,wid,opt per feeder.
platform::Value mediaInfoOfField(std::string_view value);
// "BAT": state,level.
platform::Value batteryInfoOfField(std::string_view value);

}  // namespace statuskit
