// The right pane of a C3D window for a parameter group (its name, number, description and locked
// flag) and for a parameter (its description block and all its values). Both only display.
#pragma once

#include "platform/ui/CFormView.h"
#include "platform/ui/CListCtrl.h"

namespace kinora {

class CC3dDoc;

class CC3dGroupView : public platform::CFormView
{
public:
    static constexpr platform::UINT IDD = 101;
    CC3dGroupView();
    void OnUpdate(platform::CView *pSender, long lHint, platform::CObject *pHint) override;
    void UpdateData(platform::BOOL bSaveAndValidate);

    QString m_strDescription;
    platform::BOOL m_bLocked = platform::FALSE;
    QString m_strName;
    QString m_strNumber;
};

class CC3dPrmView : public platform::CFormView
{
public:
    static constexpr platform::UINT IDD = 102;
    CC3dPrmView();
    void OnUpdate(platform::CView *pSender, long lHint, platform::CObject *pHint) override;
    void UpdateData(platform::BOOL bSaveAndValidate);

    int m_nValueColumns = 0;
    platform::CListCtrl *m_listValues;
    QString m_strText;
};

} // namespace kinora
