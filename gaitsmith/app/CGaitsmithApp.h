// Gaitsmith's application object: start-up and exit, the options kept in the profile, the Exe
// value written at every start, the progress operations of the long operations, About and the
// home page.
#pragma once

#include "common/CProgressOperations.h"
#include "common/CSuiteApp.h"

#include <string>

namespace gaitsmith {

using platform::BOOL;

class CGaitsmithApp : public common::CSuiteApp, public common::CProgressOperations
{
public:
    CGaitsmithApp();

    BOOL InitInstance() override;
    int ExitInstance() override;

    void LoadSettings();
    void SaveSettings();
    // Writes the program's path as the Exe value under the machine-wide key (silently not,
    // when that key cannot be written).
    void RegisterExePath();

    static std::string RemoveSidePrefix(const std::string &name);

    // The options and folders the dialogs and pages choose, kept for the profile.
    void SetGaitCycleDecimals(int decimals) { m_nGaitCycleDecimals = decimals; }
    void SetExportDir(const QString &folder) { m_strExportDir = folder; }
    void SetSaveDir(const QString &folder) { m_strSaveDir = folder; }
    void SetAverageOptions(int resolution, BOOL reference)
    {
        m_nResolution = resolution;
        m_bReference = reference;
    }

    int m_nGaitCycleDecimals = 0;
    QString m_strExportDir;
    QString m_strSaveDir;
    int m_nResolution = 3;
    BOOL m_bReference = platform::FALSE;
};

// The application object while Gaitsmith runs.
CGaitsmithApp *GaitsmithApp();

void RegisterGaitsmithResources(platform::CWinApp &app);

// The folder offered before the user chose one: the home folder, with a trailing separator.
QString DefaultFolder();

} // namespace gaitsmith
