// What every document of the viewer shares: it is never made empty (File New leaves no window),
// it never writes its file (Save and Save As say so and leave every file as it was, so closing
// never asks), and its Options command runs the application's options sheet.
#pragma once

#include "platform/ui/CDocument.h"

namespace platform {
class MessageSink;
}

namespace kinora {

using platform::BOOL;

class CKinoraDoc : public platform::CDocument
{
public:
    BOOL OnNewDocument() override { return platform::FALSE; }
    BOOL OnSaveDocument(const QString &path) override;

protected:
    // The id of the window's Options command (its menu's own).
    explicit CKinoraDoc(platform::UINT optionsCommand);
    // Where the file readers report: the application's messages.
    static platform::MessageSink &Messages();

private:
    void OnOptions();
};

} // namespace kinora
