// The Properties dialog of one listed file: its path, the title lines of its sections, its size,
// times and attributes.
#pragma once

#include "gaitsmith/CGcd.h"
#include "platform/ui/CDialog.h"

namespace gaitsmith {

using platform::BOOL;

class CPropertiesDlg : public platform::CDialog
{
public:
    explicit CPropertiesDlg(const QString &path, QWidget *pParent = nullptr);
    BOOL OnInitDialog() override;

    QString m_strPath;
    CGcd m_gcd;
};

} // namespace gaitsmith
