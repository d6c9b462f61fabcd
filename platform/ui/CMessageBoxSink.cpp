// Message boxes.
#include "platform/ui/CMessageBoxSink.h"

#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/Text.h"
#include "platform/ui/ValueTable.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>

#include <utility>

namespace platform {

namespace {
using BoxButtons = QMessageBox::StandardButtons;

// Each message icon maps to the Qt box icon; an icon not in the table leaves the box without one
// (see ShowText).
const std::pair<MessageIcon, QMessageBox::Icon> kBoxIcons[] = {
    {MessageIcon::Information, QMessageBox::Information},
    {MessageIcon::Warning, QMessageBox::Warning},
    {MessageIcon::Error, QMessageBox::Critical},
    {MessageIcon::Question, QMessageBox::Question},
};

// Each button set maps to the flags of its standard buttons, so one table entry can add two or
// three buttons.
const std::pair<MessageButtons, BoxButtons> kBoxButtons[] = {
    {MessageButtons::Ok, QMessageBox::Ok},
    {MessageButtons::OkCancel, QMessageBox::Ok | QMessageBox::Cancel},
    {MessageButtons::YesNo, QMessageBox::Yes | QMessageBox::No},
    {MessageButtons::YesNoCancel, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel},
    {MessageButtons::RetryCancel, QMessageBox::Retry | QMessageBox::Cancel},
};

// What the user's button means; closing the box otherwise (Escape, the title bar) cancels.
const std::pair<int, MessageAnswer> kBoxAnswers[] = {
    {QMessageBox::Ok, MessageAnswer::Ok},
    {QMessageBox::Yes, MessageAnswer::Yes},
    {QMessageBox::No, MessageAnswer::No},
    {QMessageBox::Retry, MessageAnswer::Retry},
};

// The icons and buttons of the styles AfxMessageBox is given, and the dialog result of each answer.
const std::pair<UINT, MessageIcon> kStyleIcons[] = {
    {MB_ICONERROR, MessageIcon::Error},
    {MB_ICONQUESTION, MessageIcon::Question},
    {MB_ICONEXCLAMATION, MessageIcon::Warning},
    {MB_ICONINFORMATION, MessageIcon::Information},
};

// A style whose button bits match none of these keys, plain OK included, gets the default of a
// single Ok.
const std::pair<UINT, MessageButtons> kStyleButtons[] = {
    {MB_OKCANCEL, MessageButtons::OkCancel},
    {MB_YESNO, MessageButtons::YesNo},
    {MB_YESNOCANCEL, MessageButtons::YesNoCancel},
    {MB_RETRYCANCEL, MessageButtons::RetryCancel},
};

// Cancel is listed because ShowText returns it for every close that is not one of the other
// buttons.
const std::pair<MessageAnswer, int> kDialogResults[] = {
    {MessageAnswer::Ok, IDOK}, {MessageAnswer::Cancel, IDCANCEL}, {MessageAnswer::Yes, IDYES},
    {MessageAnswer::No, IDNO}, {MessageAnswer::Retry, IDRETRY},
};
} // namespace

// Only the masked bits are compared with the keys, so other flags in the style do not stop a
// match; no match gives no icon.
MessageIcon MessageIconOfStyle(UINT style)
{
    return Translate(kStyleIcons, style & 0xF0, MessageIcon::None);
}

// As for icons: only the masked bits are compared, and any other value falls back to Ok.
MessageButtons MessageButtonsOfStyle(UINT style)
{
    return Translate(kStyleButtons, style & 0xF, MessageButtons::Ok);
}

int DialogResultOf(MessageAnswer answer)
{
    // An answer missing from the table reads as IDOK.
    return Translate(kDialogResults, answer, IDOK);
}

platform::MessageAnswer CMessageBoxSink::show(std::string_view text, platform::MessageIcon icon,
                                              platform::MessageButtons buttons)
{
    // The bytes become a QString first, then take the same path as text that is already a QString.
    return ShowText(FromMessageBytes(text), icon, buttons);
}

platform::MessageAnswer CMessageBoxSink::ShowText(const QString &text, platform::MessageIcon icon,
                                                  platform::MessageButtons buttons)
{
    using platform::MessageAnswer;
    using platform::MessageButtons;
    using platform::MessageIcon;
    // An open modal dialog owns the box, so the message stays above it; otherwise the main window
    // owns it.
    QWidget *owner = QApplication::activeModalWidget();
    if (!owner)
        owner = AfxGetMainWnd();
    QMessageBox box(owner);
    // Without an application object the title is empty.
    box.setWindowTitle(AfxGetApp() ? AfxGetApp()->m_pszAppName : QString());
    box.setText(text);
    // Plain text keeps message text from being read as rich-text markup.
    box.setTextFormat(Qt::PlainText);
    box.setIcon(Translate(kBoxIcons, icon, QMessageBox::NoIcon));
    box.setStandardButtons(Translate(kBoxButtons, buttons, QMessageBox::StandardButtons()));
    // A message that comes while the program shows its wait cursor (a reader's, during an open)
    // waits for the user: the box gets the ordinary pointer, and the wait cursor comes back after.
    const bool waiting = QGuiApplication::overrideCursor() != nullptr;
    if (waiting)
        QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    // exec blocks in a local event loop until the user answers.
    const int answer = box.exec();
    if (waiting)
        QGuiApplication::restoreOverrideCursor();
    // The clicked button's code is looked up; anything else counts as Cancel.
    return Translate(kBoxAnswers, answer, MessageAnswer::Cancel);
}

} // namespace platform
