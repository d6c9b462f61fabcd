// One header event of a C3D file (header words 150-234): the record common/C3dRecords.h defines.
#pragma once

#include "common/C3dRecords.h"

namespace kinora {

using CEvent = common::C3dEvent;

} // namespace kinora
