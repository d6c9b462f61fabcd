// Kinora's About box: the title, "Additional Information:" and the version, each in a font of
// its own, the program's icon and OK.
#pragma once

#include "common/CAboutBox.h"

namespace kinora {

class CAboutDlg : public common::CTitledAboutBox
{
public:
    CAboutDlg();
};

} // namespace kinora
