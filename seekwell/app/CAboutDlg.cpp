// The About box.
#include "seekwell/app/CAboutDlg.h"

#include "seekwell/app/Resource.h"

#include "common/CSuiteApp.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CWinApp.h"

#include <QLabel>

namespace seekwell {

using namespace platform;

// The labels and the link are placed by AddControl at the positions given; the link's text and
// address are set here so that PreSubclassWindow, run from OnInitDialog, finds both and keeps
// them.
CAboutDlg::CAboutDlg()
    : CAboutBox(IDD_ABOUTBOX, AfxGetMainWnd(),
                {"About Seekwell", {235, 90}, IDC_ABOUT_ICON, {11, 14, 21, 20}, {178, 7, 50, 14}})
{
    AddControl(new QLabel("Seekwell Version 1.01"), IDC_ABOUT_VERSION, 40, 10, 130, 8);
    AddControl(new QLabel("Copyright (C) Varnholt"), IDC_ABOUT_COPYRIGHT, 40, 22, 130, 8);
    AddControl(new QLabel("Finds the C3D files that match a filter."), IDC_ABOUT_INFO, 40, 34, 180,
               8);
    AddControl(new QLabel("Visit us on the web:"), IDC_ABOUT_LABEL, 40, 50, 80, 8);
    AddControl(&m_wndLink, IDC_HOME_LINK, 40, 60, 120, 10);
    m_wndLink.SetWindowText("KVQ Home Page");
    m_wndLink.SetUrl(common::kHomePageUrl);
}

BOOL CAboutDlg::OnInitDialog()
{
    // The link takes its fonts, size, cursor and tooltip before the dialog's own initialisation
    // runs.
    m_wndLink.PreSubclassWindow();
    return CAboutBox::OnInitDialog();
}

} // namespace seekwell
