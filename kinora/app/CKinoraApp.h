// Kinora's application object: start-up and exit, the viewing options and display colours kept
// in the profile, the three document types, opening files by extension, the progress operations
// of long reads, About and the home page.
#pragma once

#include "common/CProgressOperations.h"
#include "common/CSuiteApp.h"
#include "common/PlotProfile.h"
#include "platform/ui/Gdi.h"

#include <array>

namespace kinora {

using platform::BOOL;
using platform::COLORREF;

constexpr int kColorSlots = 8;
constexpr int kEventColors = 3;

// The DST/GCD viewing options: plots, the smallest plot height (inches), interpolation.
struct DstViewOptions
{
    BOOL plots = platform::TRUE;
    float plotSize = 2.0f;
    BOOL smooth = platform::TRUE;
};

// The C3D viewing options: plots, the smallest plot height (inches), scaled data,
// interpolation, events shown.
struct C3dViewOptions
{
    BOOL plots = platform::TRUE;
    float plotSize = 2.0f;
    BOOL scale = platform::TRUE;
    BOOL smooth = platform::TRUE;
    BOOL showEvents = platform::TRUE;
};

class CKinoraApp : public common::CSuiteApp, public common::CProgressOperations
{
public:
    CKinoraApp();

    BOOL InitInstance() override;
    int ExitInstance() override;
    platform::CDocument *OpenDocumentFile(const QString &path) override;
    platform::CDocument *OpenFileByExtension(const QString &path);
    void GetDefaultColors(COLORREF *colors) const;
    // Options: the Options sheet (the documents' Options command shows it too).
    void OnOptions();

    // The display colours (the painting reads them), their slot names and the event colours.
    const std::array<COLORREF, kColorSlots> &GetColors() const { return m_colors; }
    void SetColors(const std::array<COLORREF, kColorSlots> &colors) { m_colors = colors; }
    void SetColor(int slot, COLORREF color) { m_colors.at(std::size_t(slot)) = color; }
    const std::array<QString, kColorSlots> &GetColorNames() const { return m_strColorNames; }
    const std::array<COLORREF, kEventColors> &GetEventColors() const { return m_eventColors; }
    void SetEventColors(const std::array<COLORREF, kEventColors> &colors)
    {
        m_eventColors = colors;
    }
    // The viewing options that new windows of each kind take.
    DstViewOptions GetDstOptions() const { return m_dstOptions; }
    void SetDstOptions(const DstViewOptions &options) { m_dstOptions = options; }
    C3dViewOptions GetC3dOptions() const { return m_c3dOptions; }
    void SetC3dOptions(const C3dViewOptions &options) { m_c3dOptions = options; }
    platform::CDocTemplate *GetC3dTemplate() const { return m_pC3dTemplate; }
    platform::CDocTemplate *GetDstTemplate() const { return m_pDstTemplate; }
    platform::CDocTemplate *GetPrmTemplate() const { return m_pPrmTemplate; }
    // The filter chosen last in the open dialog (1-based; 5 is "All Supported Files"), kept for
    // the rest of the run.
    static unsigned char GetOpenFilterIndex() { return s_nOpenFilterIndex; }
    static void SetOpenFilterIndex(unsigned char index) { s_nOpenFilterIndex = index; }

private:
    // The options and colours, read from the profile at start and written at exit.
    void LoadOptions();
    void SaveOptions();

    void OnFileOpen();

    std::array<COLORREF, kColorSlots> m_colors{};
    std::array<QString, kColorSlots> m_strColorNames;
    std::array<COLORREF, kEventColors> m_eventColors{};
    DstViewOptions m_dstOptions;
    C3dViewOptions m_c3dOptions;
    platform::CDocTemplate *m_pC3dTemplate = nullptr;
    platform::CDocTemplate *m_pDstTemplate = nullptr;
    platform::CDocTemplate *m_pPrmTemplate = nullptr;
    static unsigned char s_nOpenFilterIndex;
};

// The application object while Kinora runs.
CKinoraApp *KinoraApp();

// Starts reading the C3D file the command line (the arguments after the program's name) names,
// at the top of main: the file is read while the windows start up, and its window takes what
// was read (see CC3dPreread).
void PrereadCommandLineFile(int argc, char **argv);

// Registers the program's strings, menus, accelerators, toolbar and pictures with the application.
void RegisterKinoraResources(platform::CWinApp &app);

using common::PlotSizeFromProfile;

} // namespace kinora
