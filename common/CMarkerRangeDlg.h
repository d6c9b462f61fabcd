// The Vertical Range dialog of a 3-D point: a minimum and a maximum for each of X, Y and Z,
// edited in place in an editable list, used while "Plot data within values" is ticked.
#pragma once

#include "common/CEditableListCtrl.h"
#include "common/CVerticalRangeDlg.h"
#include "common/Resource.h"

#include <string_view>

namespace common {

// What an edited cell of the range list comes to.
struct RangeCellEdit
{
    enum Kind {
        Nothing, // the cell and the range stay as they were, without a message
        Refused, // the message is shown, nothing changes
        Changed, // the value is taken and the cell shows the text as typed
    } kind;
    float value = 0;
    const char *message = nullptr;
};

// The text typed into column col (1 minimum, 2 maximum) of a row whose range is min..max. A
// cancelled or empty edit, column 0 and a text IsNumeric rejects change nothing; a minimum must
// stay below the maximum and a maximum above the minimum; a number beyond what a float holds
// is refused with the column's message.
RangeCellEdit CheckRangeCellEdit(int col, bool cancelled, std::string_view text, float min,
                                 float max);

class CMarkerRangeDlg : public CVerticalRangeBase
{
public:
    explicit CMarkerRangeDlg(QWidget *pParent = nullptr);

    bool DoDataExchange(bool bSave);
    BOOL OnInitDialog() override;
    void FillList();
    void OnEndLabelEdit(int row, int col, bool cancelled, const QString &text);
    void OnOK() override;

    CEditableListCtrl m_list;
    // Minimum and maximum of X, Y and Z.
    float m_fRange[3][2] = {};

protected:
    void ShowRange(bool show) override;
};

} // namespace common
