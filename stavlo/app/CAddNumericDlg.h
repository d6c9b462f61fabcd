// The Add Numeric Section dialog: name, average count, samples and the list of dimensions.
#pragma once

#include "stavlo/app/SectionDialogParts.h"

#include <cstdint>
#include <vector>

namespace common {
class CEditableListCtrl;
}

namespace stavlo {

class CAddNumericDlg : public CSectionDlg
{
public:
    CAddNumericDlg();
    platform::BOOL OnInitDialog() override;
    void OnOK() override;

    void OnAdd();
    void OnDelete();
    // End of an in-place edit of a row (text null when the edit was cancelled).
    void OnEndEdit(int row, int column, const QString *text);
    void UpdateButtons();

    QString m_strName;
    platform::BOOL m_bAverage = platform::FALSE;
    platform::UINT m_nFilesInAverage = 0;
    platform::UINT m_nSamples = 51;
    common::CEditableListCtrl *m_listDims;
    std::vector<std::uint16_t> m_arDims;
};

} // namespace stavlo
