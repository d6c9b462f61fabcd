// The parts the section dialogs build alike.
#include "stavlo/app/SectionDialogParts.h"

#include "stavlo/CGcd.h"
#include "stavlo/app/CStavloApp.h"
#include "stavlo/app/Resource.h"

#include "common/CEditableListCtrl.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/Text.h"

#include "platform/base/AsciiText.h"

#include "platform/base/NumberText.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace stavlo {

using namespace platform;

CSectionDlg::CSectionDlg(UINT nIDTemplate, const char *title, int cx, int cy)
    : CDialog(nIDTemplate, AfxGetMainWnd())
{
    setWindowTitle(title);
    SetTemplateSize(cx, cy);
}

const CGcd &CSectionDlg::CheckedFile() const
{
    // The empty file is a static shared by every call, so the returned reference outlives the
    // call; with no m_pGcd set, a name is checked against a file with no sections and so never
    // clashes.
    static const CGcd empty;
    return m_pGcd ? *m_pGcd : empty;
}

bool CSectionDlg::ShowRefusal(const std::string &message, int fieldId)
{
    // An empty message means the check passed; nothing is shown and the caller is told there was
    // no refusal.
    if (message.empty())
        return false;
    // The message is held as Windows-1252 bytes and is converted before it is shown.
    AfxMessageBox(FromWindows1252(message), MB_OK);
    // A field id of 0 leaves the focus where it was after the box closes.
    if (fieldId != 0)
        GotoDlgCtrl(GetDlgItem(fieldId));
    return true;
}

QLineEdit *AddLabelledEdit(CDialog &dlg, const char *label, int id, int x, int labelWidth,
                           int editX, int editWidth, int y)
{
    // The label sits two units below the box's top and is 8 high against the box's 13, so that the
    // two texts line up.
    dlg.AddControl(new QLabel(label), IDC_STATIC, x, y + 2, labelWidth, 8);
    return dlg.AddControl(new QLineEdit, id, editX, y, editWidth, 13);
}

QPushButton *AddCommandButton(CDialog &dlg, const char *text, int id, int x, int y,
                              std::function<void()> onClick)
{
    // 50 by 14 is the usual command button size, which AddHelpButton also uses.
    auto *button = dlg.AddControl(new QPushButton(text), id, x, y, 50, 14);
    // The lambda owns the moved handler, and the dialog is the connection's context, so the
    // connection ends when the dialog is destroyed.
    QObject::connect(button, &QPushButton::clicked, &dlg,
                     [onClick = std::move(onClick)] { onClick(); });
    return button;
}

void AddHelpButton(CDialog &dlg, int id, int x, int y)
{
    dlg.AddControl(new QPushButton("Help"), id, x, y, 50, 14);
    dlg.SetHelpButton(id);
}

common::CEditableListCtrl *AddRowListForm(CDialog &dlg, const RowListForm &form,
                                          RowListHandlers handlers)
{
    // The label goes 11 units above the list's top.
    dlg.AddControl(new QLabel(form.label), IDC_STATIC, form.x, form.y - 11, form.labelWidth, 8);
    auto *list = dlg.AddControl(new common::CEditableListCtrl(IDC_CELL_EDIT, IDC_CELL_COMBO),
                                form.listId, form.x, form.y, form.cx, form.cy);
    list->SetMultipleSelection(true);
    list->SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_FLATSB | form.extraStyle);
    list->EnableEdit(TRUE);
    list->EnableFirstColumnEdit(form.firstColumnEdit);
    // A cancelled edit reaches the handler with a null text; otherwise the pointer is to the
    // edited text and lasts only for the call.
    QObject::connect(list, &CListCtrl::endLabelEdit, &dlg,
                     [onEndEdit = std::move(handlers.onEndEdit)](int row, int col, bool cancelled,
                                                                 const QString &text) {
                         onEndEdit(row, col, cancelled ? nullptr : &text);
                     });
    // OK and Cancel take the top of the button column, at 7 and 25, above Add.
    dlg.AddOkCancelButtons(form.buttonsX, 7, form.buttonsX, 25);
    AddCommandButton(dlg, "Add", form.addId, form.buttonsX, form.addY, std::move(handlers.onAdd));
    AddCommandButton(dlg, "Delete", form.deleteId, form.buttonsX, form.addY + 18,
                     std::move(handlers.onDelete));
    // With pasteId 0 no Paste button is made and handlers.onPaste is never connected.
    if (form.pasteId != 0)
        AddCommandButton(dlg, "Paste", form.pasteId, form.buttonsX, form.addY + 36,
                         std::move(handlers.onPaste));
    AddHelpButton(dlg, form.helpId, form.buttonsX, form.helpY);
    return list;
}

PastedCells PastedGrid()
{
    CStavloApp *app = StavloApp();
    // With no application or no grid on the clipboard, the empty result tests false.
    if (!app || !app->ReadClipboardGrid())
        return {};
    const std::vector<std::string> &grid = app->GetClipboardGrid();
    PastedCells pasted;
    // The grid's first two strings are the row and column counts as text; the cells start at index
    // 2, as cell() reads them. A count of 0 gives the empty result.
    pasted.rows = platform::atoi(grid[0]);
    pasted.columns = platform::atoi(grid[1]);
    if (pasted.rows == 0 || pasted.columns == 0)
        return {};
    // texts points at the application's own grid rather than a copy.
    pasted.texts = &grid;
    return pasted;
}

std::optional<std::string> EditedEntry(const QString *text,
                                       const std::function<bool(std::string_view)> &valid,
                                       const char *refusal)
{
    // A null text means the in-place edit was cancelled.
    if (!text)
        return std::nullopt;
    // The text is converted to Windows-1252 before trimming, so valid sees the bytes the file will
    // hold.
    std::string trimmed(trimSpace(ToWindows1252(*text)));
    if (trimmed.empty())
        return std::nullopt;
    // A null refusal turns the text down without showing a message.
    if (!valid(trimmed)) {
        if (refusal)
            AfxMessageBox(refusal, MB_OK);
        return std::nullopt;
    }
    return trimmed;
}

} // namespace stavlo
