// The Options sheet.
#include "kinora/app/COptions.h"

#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CWinApp.h"

namespace kinora {

COptions::COptions() : platform::CPropertySheet("Options", platform::AfxGetMainWnd(), 0) {}

} // namespace kinora
