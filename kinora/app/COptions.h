// The Options sheet of the application's Options command. Its pages (colours, DST and C3D
// viewing) are added with the documents they push their values into.
#pragma once

#include "platform/ui/CPropertySheet.h"

namespace kinora {

class COptions : public platform::CPropertySheet
{
public:
    COptions();
};

} // namespace kinora
