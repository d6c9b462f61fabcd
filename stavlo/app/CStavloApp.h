// Stavlo's application object: start-up and exit, the display options and colours kept in the
// profile, the DST/GCD document type, File Open, the progress operations of reading and saving,
// the clipboard grid of the section dialogs, Options, About, help and the home page.
#pragma once

#include "common/CProgressOperations.h"
#include "common/PlotProfile.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/Gdi.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class CDocTemplate;
}

namespace stavlo {

using platform::BOOL;
using platform::COLORREF;

constexpr int kColorSlots = 6;

class CDstDoc;

class CStavloApp : public platform::CWinApp, public common::CProgressOperations
{
public:
    CStavloApp();
    ~CStavloApp() override;

    BOOL InitInstance() override;
    int ExitInstance() override;
    platform::CDocument *OpenDocumentFile(const QString &path) override;

    void LoadSettings();
    void SaveSettings();
    void GetDefaultColors(COLORREF *colors) const;
    void RegisterExePath();

    void OnFileOpen();
    void OnOptions();
    void OnAppAbout();
    void OnHomePage();
    void OnCamarcHelp();

    // Reads the clipboard's text into the clipboard grid; FALSE when it holds no text.
    BOOL ReadClipboardGrid();
    // The last clipboard grid read: rows, columns, then the cells row by row.
    const std::vector<std::string> &GetClipboardGrid() const { return m_arClipboardGrid; }
    // Every open document.
    std::vector<CDstDoc *> GetOpenDocuments() const;
    platform::CDocTemplate *GetDstTemplate() const { return m_pDstTemplate; }

    // The column-width file, in the user's folder (the program folder is not writable).
    const std::string &GetIniPath() const { return m_strIniPath; }
    // The options of the Graph page: plots for numeric sections in new windows, the smallest
    // plot height in inches, the sample axis (1 "Sample", 0 "% Cycle").
    BOOL GetPlots() const { return m_bPlots; }
    void SetPlots(BOOL on) { m_bPlots = on; }
    float GetPlotSize() const { return m_fPlotSize; }
    void SetPlotSize(float size) { m_fPlotSize = size; }
    unsigned char GetXAxis() const { return m_nXAxis; }
    void SetXAxis(unsigned char axis) { m_nXAxis = axis; }
    // The display colours by slot, and the slots' names on the Colors page.
    const std::array<COLORREF, kColorSlots> &GetColors() const { return m_colors; }
    void SetColors(const std::array<COLORREF, kColorSlots> &colors) { m_colors = colors; }
    const QString &GetColorName(int slot) const
    {
        return m_strColorNames[static_cast<std::size_t>(slot)];
    }

private:
    std::string m_strIniPath;
    BOOL m_bPlots = platform::TRUE;
    float m_fPlotSize = 2.0f;
    unsigned char m_nXAxis = 1;
    std::vector<std::string> m_arClipboardGrid;
    std::array<COLORREF, kColorSlots> m_colors{};
    std::array<QString, kColorSlots> m_strColorNames;
    platform::CDocTemplate *m_pDstTemplate = nullptr;
};

// The application object while Stavlo runs.
CStavloApp *StavloApp();

using common::PlotSizeFromProfile;
// The axis choice from the profile: 0 "% Cycle", anything else 1 "Sample".
unsigned char XAxisFromProfile(int value);

} // namespace stavlo
