// The parts the section dialogs (Add and Edit Numeric, Add and Edit Text, Section Name) build
// alike: labelled edit boxes, the editable list of the section's rows, the column of command
// buttons, and the grid pasted from the clipboard.
#pragma once

#include "platform/ui/AfxIds.h"

#include <functional>
#include <string>
#include <vector>

class QLineEdit;
class QPushButton;
class QString;

namespace common {
class CEditableListCtrl;
}

namespace platform {
class CDialog;
}

namespace stavlo {

// A label at x and its edit box at editX on the row at y (the label two units lower, so that
// its text lines up with the box's).
QLineEdit *AddLabelledEdit(platform::CDialog &dlg, const char *label, int id, int x, int labelWidth,
                           int editX, int editWidth, int y);

// The list of the section's rows: several rows selected at once, whole rows, each cell edited
// in place (the first column only when firstColumnEdit); extraStyle adds extended styles. The
// end of each edit goes to onEndEdit (its text null when the edit was cancelled).
common::CEditableListCtrl *
AddSectionList(platform::CDialog &dlg, int id, int x, int y, int cx, int cy,
               platform::UINT extraStyle, platform::BOOL firstColumnEdit,
               std::function<void(int row, int column, const QString *text)> onEndEdit);

// A command button of the usual size that calls onClick.
QPushButton *AddCommandButton(platform::CDialog &dlg, const char *text, int id, int x, int y,
                              std::function<void()> onClick);
// OK (the default button) at the top of the button column at x, Cancel under it.
void AddOkCancel(platform::CDialog &dlg, int x);
// The Help button, which sends the Help command.
void AddHelpButton(platform::CDialog &dlg, int id, int x, int y);

// The grid the application reads from the clipboard, with its row and column counts; null when
// the clipboard holds none or it has no cells.
const std::vector<std::string> *PastedGrid(int &rows, int &columns);

} // namespace stavlo
