// One section of a DST/GCD file as the viewer holds it: the section class the viewer and the
// editor share, of which the viewer changes only the user's vertical range.
#pragma once

#include "common/CGcdData.h"

namespace kinora {

using CGcdData = common::CGcdData;

} // namespace kinora
