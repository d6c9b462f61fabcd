// The right pane of a C3D window for a parameter group (its name, number, description and locked
// flag) and for a parameter (its description block and all its values). Both only display, and
// print what they show.
#pragma once

#include "kinora/app/PanelPrinting.h"

#include "platform/ui/CFormView.h"

#include <vector>

namespace platform {
class CListCtrl;
}

namespace kinora {

class CC3dDoc;

class CC3dGroupView : public platform::CFormView
{
public:
    static constexpr platform::UINT IDD = 101;
    CC3dGroupView();
    void OnUpdate(platform::CView *pSender, long lHint, platform::CObject *pHint) override;
    void UpdateData(platform::BOOL bSaveAndValidate);
    // The fields as the panel shows them, label and value.
    std::vector<PanelField> PrintedFields() const;

    bool HasPagesToPrint() const override;
    platform::BOOL OnPreparePrinting(platform::CPrintInfo *pInfo) override;
    void OnBeginPrinting(platform::CDC *pDC, platform::CPrintInfo *pInfo) override;
    void OnPrint(platform::CDC *pDC, platform::CPrintInfo *pInfo) override;

    QString m_strDescription;
    platform::BOOL m_bLocked = platform::FALSE;
    QString m_strName;
    QString m_strNumber;

private:
    CPanelPrintJob m_print;
};

class CC3dPrmView : public platform::CFormView
{
public:
    static constexpr platform::UINT IDD = 102;
    CC3dPrmView();
    void OnUpdate(platform::CView *pSender, long lHint, platform::CObject *pHint) override;
    void UpdateData(platform::BOOL bSaveAndValidate);
    // The lines of the description block as the panel shows them.
    std::vector<PanelField> PrintedFields() const;

    bool HasPagesToPrint() const override;
    platform::BOOL OnPreparePrinting(platform::CPrintInfo *pInfo) override;
    void OnBeginPrinting(platform::CDC *pDC, platform::CPrintInfo *pInfo) override;
    void OnPrint(platform::CDC *pDC, platform::CPrintInfo *pInfo) override;

    int m_nValueColumns = 0;
    platform::CListCtrl *m_listValues;
    QString m_strText;

private:
    CPanelPrintJob m_print;
};

} // namespace kinora
