// Message boxes.
#include "platform/ui/CMessageBoxSink.h"

#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/Text.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>

namespace platform {

platform::MessageAnswer CMessageBoxSink::show(std::string_view text, platform::MessageIcon icon,
                                              platform::MessageButtons buttons)
{
    return ShowText(FromMessageBytes(text), icon, buttons);
}

platform::MessageAnswer CMessageBoxSink::ShowText(const QString &text, platform::MessageIcon icon,
                                                  platform::MessageButtons buttons)
{
    using platform::MessageAnswer;
    using platform::MessageButtons;
    using platform::MessageIcon;
    QWidget *owner = QApplication::activeModalWidget();
    if (!owner)
        owner = AfxGetMainWnd();
    QMessageBox box(owner);
    box.setWindowTitle(AfxGetApp() ? AfxGetApp()->m_pszAppName : QString());
    box.setText(text);
    box.setTextFormat(Qt::PlainText);
    switch (icon) {
    case MessageIcon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case MessageIcon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case MessageIcon::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    case MessageIcon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case MessageIcon::None:
        break;
    }
    switch (buttons) {
    case MessageButtons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case MessageButtons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case MessageButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case MessageButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    case MessageButtons::RetryCancel:
        box.setStandardButtons(QMessageBox::Retry | QMessageBox::Cancel);
        break;
    }
    // A message that comes while the program shows its wait cursor (a reader's, during an open)
    // waits for the user: the box gets the ordinary pointer, and the wait cursor comes back after.
    const bool waiting = QGuiApplication::overrideCursor() != nullptr;
    if (waiting)
        QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    const int answer = box.exec();
    if (waiting)
        QGuiApplication::restoreOverrideCursor();
    switch (answer) {
    case QMessageBox::Ok:
        return MessageAnswer::Ok;
    case QMessageBox::Yes:
        return MessageAnswer::Yes;
    case QMessageBox::No:
        return MessageAnswer::No;
    case QMessageBox::Retry:
        return MessageAnswer::Retry;
    default:
        return MessageAnswer::Cancel;
    }
}

} // namespace platform
