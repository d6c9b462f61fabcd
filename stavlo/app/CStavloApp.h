// Stavlo's application object: start-up and exit, the display options and colours kept in the
// profile, the DST/GCD document type, File Open, the progress operations of reading and saving,
// the clipboard grid of the section dialogs, Options, About, help and the home page.
#pragma once

#include "common/CProgressOperations.h"
#include "common/CSuiteApp.h"
#include "common/PlotProfile.h"
#include "platform/ui/Gdi.h"

#include <array>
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

class CStavloApp : public common::CSuiteApp, public common::CProgressOperations
{
public:
    CStavloApp();

    BOOL InitInstance() override;
    int ExitInstance() override;
    platform::CDocument *OpenDocumentFile(const QString &path) override;
    void GetDefaultColors(COLORREF *colors) const;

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
    // The options and colours, read from the profile at start (with the Exe value written)
    // and written at exit.
    void LoadSettings();
    void SaveSettings();
    void RegisterExePath();

    void OnFileOpen();
    void OnOptions();
    void OnCamarcHelp();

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

// Registers the program's strings, menus, accelerators, toolbar and pictures with the application.
void RegisterStavloResources(platform::CWinApp &app);

using common::PlotSizeFromProfile;
// The axis choice from the profile: 0 "% Cycle", anything else 1 "Sample".
unsigned char XAxisFromProfile(int value);

} // namespace stavlo
