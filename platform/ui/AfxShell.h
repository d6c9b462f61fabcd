// The desktop's services: opening files and web pages with their default handlers, the
// program's help file, and the clipboard (text and bitmaps).
#pragma once

#include <QImage>
#include <QString>
#include <QUrl>

#include <functional>
#include <string>

namespace platform {

// Opens a web address or a file with the desktop's handler; false when none took it.
bool AfxShellOpen(const QString &fileOrUrl);
// The result codes of an opening as a link reports it: above 32 it succeeded; SE_ERR_NOASSOC,
// no handler took it.
constexpr int kOpenSucceeded = 33;
constexpr int SE_ERR_NOASSOC = 31;
// Replaces the desktop for the openings above (tests record them); an empty function restores it.
void AfxSetShellOpenHandler(std::function<bool(const QUrl &)> handler);

// The help file and the maker's web pages, opened for the user: when the file is missing or the
// desktop has no handler that takes it, a message box says so (the desktop itself would only
// write a line on standard error). False when nothing was opened.
bool AfxOpenHelpFile(const QString &path);
bool AfxOpenWebPage(const QString &address);

// The wait cursor for the life of the object.
class CWaitCursor
{
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor &) = delete;
    CWaitCursor &operator=(const CWaitCursor &) = delete;
};

bool AfxSetClipboardText(const QString &text);
// The clipboard's text as Windows-1252 bytes (characters it cannot hold become "?"); false,
// with bytes emptied, when the clipboard holds no text.
bool AfxGetClipboardText(std::string &bytes);
bool AfxSetClipboardImage(const QImage &image);

} // namespace platform
