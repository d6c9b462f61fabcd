// The options sheet: the extensions of the listed files, and the decimals of the gait-cycle
// column of exports.
#pragma once

#include "platform/ui/CPropertyPage.h"
#include "platform/ui/CPropertySheet.h"

namespace platform {
class CComboBox;
class CListBox;
} // namespace platform

namespace gaitsmith {

class CGcdDoc;
using platform::BOOL;

class COptions_Ext : public platform::CPropertyPage
{
public:
    COptions_Ext();
    BOOL OnInitDialog() override;
    void OnAdd();
    void OnDelete();

    CGcdDoc *m_pDoc = nullptr;

private:
    platform::CListBox *m_pList;
};

class COptions_Export : public platform::CPropertyPage
{
public:
    COptions_Export();
    BOOL OnInitDialog() override;
    BOOL OnApply() override;

    int m_nDecimals = 0; // the index of the chosen item, which is the number of decimals

private:
    platform::CComboBox *m_pCombo;
};

class COptions : public platform::CPropertySheet
{
public:
    explicit COptions(const QString &caption, QWidget *pParent = nullptr);

    COptions_Ext m_pageExt;
    COptions_Export m_pageExport;
};

} // namespace gaitsmith
