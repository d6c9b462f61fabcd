// The parts the section dialogs (Add and Edit Numeric, Add and Edit Text, Section Name) build
// alike: the base of those that name a section, labelled edit boxes, the editable list of the
// section's rows, the column of command buttons, and the grid pasted from the clipboard.
#pragma once

#include "platform/ui/AfxIds.h"
#include "platform/ui/CDialog.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QLineEdit;
class QPushButton;
class QString;

namespace common {
class CEditableListCtrl;
}

namespace stavlo {

class CGcd;

// A dialog that adds or renames a section: a dialog of the main window with its own title and
// template size, told the file whose other sections the name is checked against.
class CSectionDlg : public platform::CDialog
{
public:
    // The file of the section (none: the name is checked against a file without sections).
    const CGcd *m_pGcd = nullptr;

protected:
    CSectionDlg(platform::UINT nIDTemplate, const char *title, int cx, int cy);
    // The file the name is checked against: m_pGcd, else one without sections.
    const CGcd &CheckedFile() const;
    // Shows a check's refusal (the file's bytes) in a message box and sends the user back to
    // the refused field (by its id, 0 none); false when there was no refusal.
    bool ShowRefusal(const std::string &message, int fieldId = 0);
};

// A label at x and its edit box at editX on the row at y (the label two units lower, so that
// its text lines up with the box's).
QLineEdit *AddLabelledEdit(platform::CDialog &dlg, const char *label, int id, int x, int labelWidth,
                           int editX, int editWidth, int y);

// The list of a section's rows under its label, and the button column right of it.
struct RowListForm
{
    const char *label;
    int labelWidth;
    int listId;
    int x, y, cx, cy;          // the list; its label 11 units above it
    platform::UINT extraStyle; // extended styles beside whole-row selection and flat scroll bars
    platform::BOOL firstColumnEdit;
    int buttonsX;
    int addId, deleteId, pasteId; // Add, Delete and Paste from addY down (no Paste when 0)
    int addY;
    int helpId, helpY;
};
struct RowListHandlers
{
    std::function<void()> onAdd, onDelete, onPaste;
    // The end of an in-place edit (its text null when the edit was cancelled).
    std::function<void(int row, int column, const QString *text)> onEndEdit;
};

// Builds the form in this order: the label, the list (several rows selected at once, whole
// rows, each cell edited in place, the first column only when firstColumnEdit), OK (the
// default), Cancel, Add, Delete, Paste, Help. Gives the list.
common::CEditableListCtrl *AddRowListForm(platform::CDialog &dlg, const RowListForm &form,
                                          RowListHandlers handlers);
// The same with the dialog's own OnAdd, OnDelete, OnEndEdit and, when it has one, OnPaste.
template <typename Dlg> common::CEditableListCtrl *AddRowListForm(Dlg &dlg, const RowListForm &form)
{
    RowListHandlers handlers;
    handlers.onAdd = [&dlg] { dlg.OnAdd(); };
    handlers.onDelete = [&dlg] { dlg.OnDelete(); };
    if constexpr (requires { dlg.OnPaste(); })
        handlers.onPaste = [&dlg] { dlg.OnPaste(); };
    handlers.onEndEdit = [&dlg](int row, int column, const QString *text) {
        dlg.OnEndEdit(row, column, text);
    };
    return AddRowListForm(static_cast<platform::CDialog &>(dlg), form, std::move(handlers));
}

// A command button of the usual size that calls onClick.
QPushButton *AddCommandButton(platform::CDialog &dlg, const char *text, int id, int x, int y,
                              std::function<void()> onClick);
// The Help button, which sends the Help command.
void AddHelpButton(platform::CDialog &dlg, int id, int x, int y);

// The grid the application read from the clipboard: its row and column counts and its cells
// row by row; false when the clipboard holds none or it has no cells.
struct PastedCells
{
    int rows = 0;
    int columns = 0;
    const std::vector<std::string> *texts = nullptr; // the counts as text, then the cells

    explicit operator bool() const { return texts != nullptr; }
    const std::string &cell(int row, int column) const
    {
        return (*texts)[2 + static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) +
                        static_cast<std::size_t>(column)];
    }
};
PastedCells PastedGrid();

// The trimmed text of a finished in-place edit; nothing when the edit was cancelled or left
// the cell blank, or when valid refuses the text (then the refusal shows, when there is one).
std::optional<std::string> EditedEntry(const QString *text,
                                       const std::function<bool(std::string_view)> &valid,
                                       const char *refusal);

} // namespace stavlo
