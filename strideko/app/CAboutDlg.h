// The About box: the program's icon, the maker, the program's name and its version.
#pragma once

#include "common/CAboutBox.h"

namespace strideko {

class CStyledLabel;

class CAboutDlg : public common::CAboutBox
{
public:
    explicit CAboutDlg(QWidget *pParent = nullptr);
    platform::BOOL OnInitDialog() override;

    CStyledLabel *m_pLabels[3];
};

} // namespace strideko
