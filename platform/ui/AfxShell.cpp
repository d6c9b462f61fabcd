// Desktop services.
#include "platform/ui/AfxShell.h"

#include "platform/ui/CWinApp.h"
#include "platform/ui/Text.h"

#include <QClipboard>
#include <QCursor>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>

namespace platform {

namespace {
// One replaceable handler, empty until set, so by default every open goes to the desktop services.
std::function<bool(const QUrl &)> &ShellOpenHandler()
{
    static std::function<bool(const QUrl &)> handler;
    return handler;
}
} // namespace

bool AfxShellOpen(const QString &fileOrUrl)
{
    // A path is always a local file, whatever characters it holds; only text with a scheme is
    // an address.
    const QUrl url = fileOrUrl.startsWith('/')
                         ? QUrl::fromLocalFile(QFileInfo(fileOrUrl).absoluteFilePath())
                         : QUrl(fileOrUrl, QUrl::StrictMode);
    // A malformed address fails here, before any handler sees it.
    if (!url.isValid())
        return false;
    if (ShellOpenHandler())
        return ShellOpenHandler()(url);
    return QDesktopServices::openUrl(url);
}

void AfxSetShellOpenHandler(std::function<bool(const QUrl &)> handler)
{
    ShellOpenHandler() = std::move(handler);
}

bool AfxOpenHelpFile(const QString &path)
{
    // The file's existence is checked first, so a missing file and a failed open get different
    // messages.
    if (!QFileInfo::exists(path)) {
        AfxMessageBox(QString("Cannot find the help file %1.").arg(path),
                      MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    if (AfxShellOpen(path))
        return true;
    AfxMessageBox(QString("Could not open the help file %1.").arg(path),
                  MB_OK | MB_ICONEXCLAMATION);
    return false;
}

bool AfxOpenWebPage(const QString &address)
{
    if (AfxShellOpen(address))
        return true;
    AfxMessageBox(QString("Could not open %1.").arg(address), MB_OK | MB_ICONEXCLAMATION);
    return false;
}

CWaitCursor::CWaitCursor()
{
    // Override cursors stack; each destructor removes one, so nested CWaitCursor objects unwind in
    // order.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

CWaitCursor::~CWaitCursor()
{
    QGuiApplication::restoreOverrideCursor();
}

bool AfxSetClipboardText(const QString &text)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return false;
    clipboard->setText(text);
    return true;
}

bool AfxGetClipboardText(std::string &bytes)
{
    // bytes is cleared first, so every failing return leaves it empty.
    bytes.clear();
    QClipboard *clipboard = QGuiApplication::clipboard();
    const QMimeData *data = clipboard ? clipboard->mimeData() : nullptr;
    if (!data || !data->hasText())
        return false;
    // The clipboard text is handed back as Windows-1252 bytes rather than as a QString.
    bytes = ToWindows1252(data->text());
    return true;
}

bool AfxSetClipboardImage(const QImage &image)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    // A null image is refused without touching the clipboard.
    if (!clipboard || image.isNull())
        return false;
    clipboard->setImage(image);
    return true;
}

} // namespace platform
