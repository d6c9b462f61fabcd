// The filter wizard's dialogs: Header Search, Event Search, Group Search and Parameter Search
// (also in its Parameter Data form). Each checks its fields, writes one filter line into
// m_strLine and remembers its fields in the profile (section "Wizard") when it ends with OK.
#pragma once

#include "platform/ui/CDialog.h"

#include <QRect>

#include <string>

class QButtonGroup;

namespace platform {
class CComboBox;
}

namespace seekwell {

using platform::BOOL;

class KnownNames;

// What the wizard's dialogs have alike: a dialog of its own title and template size that, when
// it ends with OK, leaves the filter line its fields make in m_strLine.
class CSearchDlg : public platform::CDialog
{
public:
    QString m_strLine;

protected:
    CSearchDlg(platform::UINT nIDTemplate, const char *title, int cx, int cy, QWidget *parent);
    // Shows a check's refusal in a message box and sends the user back to the refused field
    // (by its id, 0 none); false when there was no refusal.
    bool ShowRefusal(const std::string &message, int fieldId = 0);
};

class CHeaderSearchDlg : public CSearchDlg
{
public:
    explicit CHeaderSearchDlg(QWidget *parent = nullptr);
    BOOL OnInitDialog() override;
    void OnOK() override;

    QString m_strValue;
    platform::CComboBox *m_pItem;
    platform::CComboBox *m_pOperator;
};

class CEventSearchDlg : public CSearchDlg
{
public:
    explicit CEventSearchDlg(QWidget *parent = nullptr);
    BOOL OnInitDialog() override;
    void OnOK() override;

    BOOL m_bExists = platform::TRUE;
};

class CGroupSearchDlg : public CSearchDlg
{
public:
    CGroupSearchDlg(KnownNames &names, QWidget *parent = nullptr);
    BOOL OnInitDialog() override;
    void OnOK() override;

    QString m_strGroup;
    BOOL m_bExists = platform::TRUE;
    platform::CComboBox *m_pGroup;

private:
    KnownNames &m_names;
};

class CParamSearchDlg : public CSearchDlg
{
public:
    CParamSearchDlg(KnownNames &names, QWidget *parent = nullptr);
    BOOL OnInitDialog() override;
    void OnOK() override;

    // Fills the parameter names of the group in row (or, for -1, of the typed group text).
    void FillParameterNames(int row);
    // The Parameter form shows only the left part of the dialog, the Parameter Data form all
    // of it; controls outside the shown part are disabled.
    void SetMode();
    void UpdateLimitEdit();

    BOOL m_bDataMode = platform::FALSE;
    QString m_strGroup;
    QString m_strParam;
    BOOL m_bExists = platform::TRUE;
    QString m_strData;
    int m_nLimitType = 0;
    platform::UINT m_nLimit = 10;
    platform::CComboBox *m_pGroup;
    platform::CComboBox *m_pParam;
    QButtonGroup *m_pLimitGroup;

    // The full and the narrow size, remembered the first time in a run of the program.
    static QSize s_fullSize;
    static QSize s_narrowSize;

private:
    KnownNames &m_names;
};

} // namespace seekwell
