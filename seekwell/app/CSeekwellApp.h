// Seekwell's application object: start-up and exit, the profile, the search document type,
// the known-names list of the wizard, the progress operations of Find, About and the home page.
#pragma once

#include "seekwell/KnownNames.h"

#include "common/CProgressOperations.h"
#include "common/CSuiteApp.h"

namespace seekwell {

using platform::BOOL;

class CSeekwellApp : public common::CSuiteApp, public common::CProgressOperations
{
public:
    CSeekwellApp();

    BOOL InitInstance() override;
    int ExitInstance() override;
    void LoadKnownNames();

    // Find begins with only the text; SetProgressRange gives the bar once the files are known.
    void BeginProgress(BOOL showCancel, const QString &text);

    KnownNames m_knownNames;
    // New searches of this run are numbered from 1 (Search1, Search2, ...).
    int m_nUntitledCount = 0;
    int NextUntitledNumber() { return ++m_nUntitledCount; }
};

// The application object while Seekwell runs.
CSeekwellApp *SeekwellApp();

void RegisterSeekwellResources(platform::CWinApp &app);

} // namespace seekwell
