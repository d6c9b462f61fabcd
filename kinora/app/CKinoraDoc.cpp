// The viewer's documents.
#include "kinora/app/CKinoraDoc.h"

#include "kinora/app/CKinoraApp.h"

#include "platform/ui/CWinApp.h"

#include "platform/base/Message.h"

namespace kinora {

using namespace platform;

CKinoraDoc::CKinoraDoc(UINT optionsCommand)
{
    OnCommand(optionsCommand, &CKinoraDoc::OnOptions);
}

BOOL CKinoraDoc::OnSaveDocument(const QString &)
{
    // The viewer never writes a file: the chosen file stays as it was.
    AfxMessageBox("This feature has not been implemented", MB_OK);
    return FALSE;
}

MessageSink &CKinoraDoc::Messages()
{
    if (CWinApp *app = AfxGetApp())
        return app->GetMessageSink();
    return silentMessages();
}

void CKinoraDoc::OnOptions()
{
    if (CKinoraApp *app = KinoraApp())
        app->OnOptions();
}

} // namespace kinora
