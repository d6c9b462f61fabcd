// The Vertical Range dialog of a 3-D point.
#include "common/CMarkerRangeDlg.h"

#include "common/DialogButtons.h"
#include "common/ListHelpers.h"
#include "common/NumberHelpers.h"

#include "platform/base/NumberText.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/Text.h"

#include <QComboBox>
#include <QLineEdit>

#include <cfloat>
#include <cmath>

namespace common {

using namespace platform;

namespace {

const char kMinimumMessage[] = "The minimum value must be less than the maximum value";
const char kMaximumMessage[] = "The maximum value must be greater than the minimum value";

} // namespace

// The checks run in order, and only a numeric edit of column 1 or 2 reaches the parse. Example:
// with min 0 and max 10, the text "12" in column 1 parses to 12, which is not below 10, so it is
// refused with the minimum message.
RangeCellEdit CheckRangeCellEdit(int col, bool cancelled, std::string_view text, float min,
                                 float max)
{
    if (cancelled || text.empty() || (col != 1 && col != 2) || !IsNumeric(text))
        return {RangeCellEdit::Nothing};
    const char *message = col == 1 ? kMinimumMessage : kMaximumMessage;
    // Forty digits are numeric text too, but no float holds them.
    const double number = parseDouble(text);
    // Converting a double outside the float range to float is undefined in C++, so such a number,
    // and a NaN or infinity from the parse, is refused before the cast.
    if (!std::isfinite(number) || std::fabs(number) > static_cast<double>(FLT_MAX))
        return {RangeCellEdit::Refused, 0, message};
    const auto v = static_cast<float>(number);
    // Each end is compared strictly with the other end of the same row, so an edit that makes min
    // equal max is refused from either column.
    if (col == 1 ? v >= max : v <= min)
        return {RangeCellEdit::Refused, 0, message};
    return {RangeCellEdit::Changed, v};
}

CMarkerRangeDlg::CMarkerRangeDlg(QWidget *pParent)
    : CVerticalRangeBase(IDD_MARKER_RANGE, 220, 104, IDC_MARKER_USE_RANGE, 140, pParent),
      m_list(IDC_MARKER_CELL_EDIT, IDC_MARKER_CELL_COMBO)
{
    AddControl(&m_list, IDC_MARKER_LIST, 7, 24, 148, 73);
    // Placeholders of the editors' ids, kept hidden.
    AddControl(new QLineEdit, IDC_MARKER_CELL_EDIT, 7, 24, 40, 12);
    AddControl(new QComboBox, IDC_MARKER_CELL_COMBO, 50, 24, 40, 30);
    AddOkCancelHelp(*this, 163, IDC_MARKER_HELP);
    // The list reports each finished in-place edit through endLabelEdit, and OnEndLabelEdit checks
    // it and writes it into m_fRange.
    QObject::connect(&m_list, &CListCtrl::endLabelEdit, this,
                     [this](int row, int col, bool cancelled, const QString &text) {
                         OnEndLabelEdit(row, col, cancelled, text);
                     });
}

bool CMarkerRangeDlg::DoDataExchange(bool bSave)
{
    ExchangeUseRange(bSave);
    return true;
}

BOOL CMarkerRangeDlg::OnInitDialog()
{
    // Loads the use-range tick box before the list is built.
    DoDataExchange(false);
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_TRACKSELECT |
                            LVS_EX_FLATSB);
    // The placeholder editors are hidden while editing is off, and then editing is turned back on
    // with the first column (the axis names) excluded.
    m_list.EnableEdit(FALSE);
    GetDlgItem(IDC_MARKER_CELL_EDIT)->hide();
    GetDlgItem(IDC_MARKER_CELL_COMBO)->hide();
    m_list.EnableEdit(TRUE);
    m_list.EnableFirstColumnEdit(FALSE);
    m_list.m_pDefaultChoices = std::make_unique<std::vector<int>>(3, 0);
    m_list.m_arChoices.assign(6, QStringList());
    // All three columns use an edit box as their editor kind.
    m_list.m_arKinds.assign(3, CELL_EDIT_BOX);
    FillList();
    OnUseRange();
    return TRUE;
}

void CMarkerRangeDlg::FillList()
{
    // Columns are removed too, so calling FillList again rebuilds the list instead of appending
    // three more columns.
    m_list.DeleteAllItems();
    while (m_list.GetColumnCount() > 0)
        m_list.DeleteColumn(0);
    m_list.InsertColumn(0, "Cord", LVCFMT_LEFT, 300);
    m_list.InsertColumn(1, "Min", LVCFMT_LEFT);
    m_list.InsertColumn(2, "Max", LVCFMT_LEFT);
    const char *names[] = {"X", "Y", "Z"};
    for (int i = 0; i < 3; ++i) {
        m_list.InsertItem(i, names[i]);
        for (int j = 0; j < 2; ++j)
            m_list.SetItemText(i, j + 1, QString::fromStdString(formatFixed(m_fRange[i][j], 4)));
    }
    AutoSizeColumns(m_list, 3);
}

void CMarkerRangeDlg::OnEndLabelEdit(int row, int col, bool cancelled, const QString &text)
{
    // Only rows 0 to 2 (X, Y, Z) exist in m_fRange, so any other row is ignored.
    if (row < 0 || row >= 3)
        return;
    const RangeCellEdit edit =
        CheckRangeCellEdit(col, cancelled, ToWindows1252(text), m_fRange[row][0], m_fRange[row][1]);
    if (edit.kind == RangeCellEdit::Refused) {
        AfxMessageBox(edit.message);
    } else if (edit.kind == RangeCellEdit::Changed) {
        // Changed comes back only for columns 1 and 2, so col - 1 is 0 for the minimum or 1 for
        // the maximum. The cell keeps the text as typed, not the formatFixed form, until FillList
        // runs again.
        m_fRange[row][col - 1] = edit.value;
        m_list.SetItemText(row, col, text);
    }
}

void CMarkerRangeDlg::ShowRange(bool show)
{
    // Only the list is hidden; the tick box stays.
    m_list.setVisible(show);
}

void CMarkerRangeDlg::OnOK()
{
    // Only the tick box is written back here: m_fRange was updated cell by cell as each edit
    // ended.
    DoDataExchange(true);
    EndDialog(IDOK);
}

} // namespace common
