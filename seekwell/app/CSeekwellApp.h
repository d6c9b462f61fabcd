// Seekwell's application object: start-up and exit, the profile, the search document type,
// the known-names list of the wizard, the progress operations of Find, About and the home page.
#pragma once

#include "seekwell/KnownNames.h"

#include "common/CProgressDlg.h"
#include "platform/ui/CWinApp.h"

#include "platform/base/Progress.h"

#include <memory>

namespace seekwell {

using platform::BOOL;

class CSeekwellApp : public platform::CWinApp
{
public:
    CSeekwellApp();
    ~CSeekwellApp() override;

    BOOL InitInstance() override;
    int ExitInstance() override;
    void LoadKnownNames();

    void OnAppAbout();
    void OnHomePage();

    void BeginProgress(BOOL showCancel, const QString &text);
    void SetProgressRange(int lower, int upper);
    void StepProgress();
    void SetProgressPos(int pos);
    BOOL IsProgressCancelled();
    void SetProgressText(const QString &text);
    void EndProgress();
    // The progress operations as the analysis reports through them.
    platform::ProgressSink &GetProgressSink() { return *m_pProgressSink; }

    KnownNames m_knownNames;
    // New searches of this run are numbered from 1 (Search1, Search2, ...).
    int m_nUntitledCount = 0;
    int NextUntitledNumber() { return ++m_nUntitledCount; }
    BOOL m_bProgressShown = platform::FALSE;
    common::CProgressDlg m_dlgProgress;

private:
    void ShowPercent(int pos);
    std::unique_ptr<platform::ProgressSink> m_pProgressSink;
};

// The application object while Seekwell runs.
CSeekwellApp *SeekwellApp();

void RegisterSeekwellResources(CSeekwellApp &app);

} // namespace seekwell
