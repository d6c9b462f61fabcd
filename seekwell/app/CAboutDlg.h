// The About box: the program's name and version and the maker's home page as a link.
#pragma once

#include "seekwell/app/CLinkStatic.h"

#include "common/CAboutBox.h"

namespace seekwell {

class CAboutDlg : public common::CAboutBox
{
public:
    CAboutDlg();
    BOOL OnInitDialog() override;

    CLinkStatic m_wndLink;
};

} // namespace seekwell
