// One group of a C3D parameter section: the record every C3D reader keeps (common/C3dRecords.h).
#pragma once

#include "common/C3dRecords.h"

namespace seekwell {

using CGroup = common::C3dGroup;

} // namespace seekwell
