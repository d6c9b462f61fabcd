// Kinora's application object.
#include "kinora/app/CKinoraApp.h"

#include "kinora/app/CAboutDlg.h"
#include "kinora/app/CC3dChildFrame.h"
#include "kinora/app/CC3dDoc.h"
#include "kinora/app/CC3dLeftView.h"
#include "kinora/app/CDstChildFrame.h"
#include "kinora/app/CDstDoc.h"
#include "kinora/app/CDstLeftView.h"
#include "kinora/app/CMainFrame.h"
#include "kinora/app/COptions.h"
#include "kinora/app/CPrmChildFrame.h"
#include "kinora/app/CPrmDoc.h"
#include "kinora/app/CPrmLeftView.h"
#include "kinora/app/Resource.h"

#include "common/PathParts.h"
#include "kinora/models/CC3dPreread.h"
#include "platform/ui/AfxShell.h"
#include "platform/ui/CCommandLineInfo.h"
#include "platform/ui/CDocTemplate.h"
#include "platform/ui/CFileDialog.h"
#include "platform/ui/Text.h"

#include "platform/base/NumberText.h"

#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

namespace kinora {

using namespace platform;

// OnFileOpen passes this variable's address to OpenFileFromDialog, so every open dialog of the run
// shares the one filter index rather than each starting afresh.
unsigned char CKinoraApp::s_nOpenFilterIndex = 5;

namespace {

// The dialog resource and caption string of the progress window that CProgressOperations shows
// during long reads; the constructor hands it to that base together with kProgressStyle.
const common::CProgressDlg::Template kProgressTemplate{IDD_PROGRESS, 186, 79, IDS_PROGRESS_CAPTION};
// Model code reports through the progress operations; a read lets the windows repaint at most
// every 15 ms, and its steps go as positions.
const common::ProgressStyle kProgressStyle{.decode = &platform::FromMessageBytes,
                                           .step = common::ProgressStyle::Step::AsPosition,
                                           .bThrottle = true};

// Indexed by colour slot: LoadOptions copies entry n into m_strColorNames[n], and the Colors page
// lists those names in order, so list row n edits m_colors[n].
const char *const kColorNames[kColorSlots] = {
    "Waveform", "Waveform Background", "Waveform Grid",    "Ticks",
    "Labels",   "Label Background",    "Average Waveform", "Events"};
// The fallbacks LoadOptions uses when the profile has no EventColorNN entry, one per event slot in
// slot order.
const COLORREF kEventColorDefaults[kEventColors] = {255, 16711680, 8421504};

// Description and pattern pairs separated by '|' and ended by "||"; the fifth pair joins the four
// extensions that OpenFileByExtension knows how to route.
const char *const kOpenFilter =
    "AMASS Files (*.c3d)|*.c3d|DST Files (*.dst)|*.dst|GCD Files (*.gcd)|*.gcd|"
    "Parameter Files (*.prm)|*.prm|All Supported Files|*.c3d;*.gcd;*.dst;*.prm|"
    "All Files (*.*)|*.*||";

// Builds a profile entry name from a printf-style format and a slot, e.g. "Color%02d" with 3 gives
// "Color03". LoadOptions and SaveOptions both build names this way, so a saved value comes back
// into the same slot.
QString ColorEntry(const char *format, int index)
{
    return QString::fromStdString(platform::formatv(format, index));
}

} // namespace

// The cast yields null when the running application is not a CKinoraApp, so every caller in these
// files tests the result before using it.
CKinoraApp *KinoraApp()
{
    return dynamic_cast<CKinoraApp *>(AfxGetApp());
}

// argv[0], the program's name, is skipped. The preread starts only when the command is not File
// New and the extension is .c3d in any case, e.g. "walk.C3D"; files of the other kinds are read
// only when their window opens.
void PrereadCommandLineFile(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    CCommandLineInfo info;
    info.Parse(arguments);
    const QString ext =
        QString::fromStdString(common::SplitPathExt(info.m_strFileName.toStdString()));
    if (info.m_nShellCommand != CCommandLineInfo::FileNew &&
        ext.compare(".c3d", Qt::CaseInsensitive) == 0)
        CC3dPreread::Start(info.m_strFileName.toStdString());
}

// The suite base takes the program's name, its resource registration, the About dialog and the
// home-page command. The progress base takes the template and style defined above. The three menu
// commands are then bound to this object's handlers.
CKinoraApp::CKinoraApp()
    : CSuiteApp(
          {"Kinora", &RegisterKinoraResources, &common::ShowModalDialog<CAboutDlg>, ID_HOME_PAGE}),
      CProgressOperations(kProgressTemplate, kProgressStyle)
{
    OnCommand(ID_FILE_NEW, &CKinoraApp::OnFileNew);
    OnCommand(ID_FILE_OPEN, &CKinoraApp::OnFileOpen);
    OnCommand(ID_VIEW_OPTIONS, &CKinoraApp::OnOptions);
}

// LoadOptions runs before any template or frame exists, so the first document opened and the first
// paint already see the profile's options and colours.
BOOL CKinoraApp::InitInstance()
{
    // The control container, the component runtime and 3-D controls of the original need
    // nothing here: Qt's clipboard and widgets stand for them.
    LoadProfile(8, "Kvq");
    LoadOptions();

    // The three templates are kept so that OpenFileByExtension can choose between them; GCD and
    // DST files both go to the DST template.
    m_pDstTemplate =
        AddMultiDocTemplate(IDR_DSTTYPE, RUNTIME_CLASS(CDstDoc), RUNTIME_CLASS(CDstChildFrame),
                            RUNTIME_CLASS(CDstLeftView));
    m_pC3dTemplate =
        AddMultiDocTemplate(IDR_C3DTYPE, RUNTIME_CLASS(CC3dDoc), RUNTIME_CLASS(CC3dChildFrame),
                            RUNTIME_CLASS(CC3dLeftView));
    m_pPrmTemplate =
        AddMultiDocTemplate(IDR_PRMTYPE, RUNTIME_CLASS(CPrmDoc), RUNTIME_CLASS(CPrmChildFrame),
                            RUNTIME_CLASS(CPrmLeftView));

    // With no argument no document is created.
    return StartMainFrame(new CMainFrame, IDR_MAINFRAME, false);
}

// Changes made in the Options sheet during the run reach the profile only here, before the base
// class shuts down.
int CKinoraApp::ExitInstance()
{
    SaveOptions();
    return CWinApp::ExitInstance();
}

// Every path given to the application is routed by its extension; an unknown extension opens
// nothing and returns null.
CDocument *CKinoraApp::OpenDocumentFile(const QString &path)
{
    return OpenFileByExtension(path);
}

CDocument *CKinoraApp::OpenFileByExtension(const QString &path)
{
    // The extension carries its dot, as the comparisons below expect, and is compared without
    // case, so "run1.DST" picks the DST template.
    const QString ext = QString::fromStdString(common::SplitPathExt(path.toStdString()));
    CDocTemplate *tpl = nullptr;
    if (ext.compare(".c3d", Qt::CaseInsensitive) == 0)
        tpl = m_pC3dTemplate;
    else if (ext.compare(".gcd", Qt::CaseInsensitive) == 0 ||
             ext.compare(".dst", Qt::CaseInsensitive) == 0)
        tpl = m_pDstTemplate;
    else if (ext.compare(".prm", Qt::CaseInsensitive) == 0)
        tpl = m_pPrmTemplate;
    // An unknown extension, or a template still null because InitInstance has not run, returns
    // null here with no message.
    if (!tpl)
        return nullptr;
    // Reading a large file takes seconds with nothing else on screen: the wait cursor tells the
    // user the program is at work, and goes when the window is there or the open has failed.
    CWaitCursor wait;
    // The template is asked directly, so a file already open opens in a second window.
    return tpl->OpenDocumentFile(path, TRUE);
}

// colors must hold kColorSlots entries. The common plot defaults are written first; then slot 6
// (Average Waveform) is overwritten with the button-face system colour and slot 7 (Events) with
// black. LoadOptions uses these as the profile's fallbacks, and the Colors page's Windows Colors
// button uses them as well.
void CKinoraApp::GetDefaultColors(COLORREF *colors) const
{
    common::GetDefaultPlotColors(colors);
    colors[6] = GetSysColor(COLOR_BTNFACE);
    colors[7] = RGB(0, 0, 0);
}

// Each value falls back to its default when the profile lacks the entry. Colours go through int
// because the profile stores ints, and SaveOptions casts back the same way, so a round trip keeps
// every bit.
void CKinoraApp::LoadOptions()
{
    COLORREF defaults[kColorSlots];
    GetDefaultColors(defaults);
    for (int i = 0; i < kColorSlots; ++i) {
        m_colors[i] = static_cast<COLORREF>(GetProfileInt(kSectionColor, ColorEntry("Color%02d", i),
                                                          static_cast<int>(defaults[i])));
        m_strColorNames[i] = kColorNames[i];
    }
    for (int i = 0; i < kEventColors; ++i)
        m_eventColors[i] =
            static_cast<COLORREF>(GetProfileInt(kSectionColor, ColorEntry("EventColor%02d", i),
                                                static_cast<int>(kEventColorDefaults[i])));
    m_dstOptions.plots = GetProfileInt(kSectionView, "DstPlots", 1);
    m_dstOptions.smooth = GetProfileInt(kSectionView, "DstSmooth", 1);
    // The plot size is stored as text, with "2.0" as its default, and is turned into inches by
    // PlotSizeFromProfile.
    m_dstOptions.plotSize =
        PlotSizeFromProfile(GetProfileString(kSectionView, "DstPlotSize", "2.0"));
    m_c3dOptions.plots = GetProfileInt(kSectionView, "C3dPlots", 1);
    m_c3dOptions.smooth = GetProfileInt(kSectionView, "C3dSmooth", 1);
    m_c3dOptions.plotSize =
        PlotSizeFromProfile(GetProfileString(kSectionView, "C3dPlotSize", "2.0"));
    m_c3dOptions.scale = GetProfileInt(kSectionView, "C3dScale", 1);
    m_c3dOptions.showEvents = GetProfileInt(kSectionView, "C3dShowEvents", 1);
}

void CKinoraApp::SaveOptions()
{
    // Plot sizes are written with six decimals, e.g. 2.5f becomes "2.500000", which LoadOptions
    // reads back as text.
    auto size = [](float value) {
        return QString::fromStdString(platform::formatv("%.6f", value));
    };
    WriteProfileInt(kSectionView, "DstPlots", m_dstOptions.plots);
    WriteProfileInt(kSectionView, "DstSmooth", m_dstOptions.smooth);
    WriteProfileString(kSectionView, "DstPlotSize", size(m_dstOptions.plotSize));
    WriteProfileInt(kSectionView, "C3dPlots", m_c3dOptions.plots);
    WriteProfileInt(kSectionView, "C3dSmooth", m_c3dOptions.smooth);
    WriteProfileString(kSectionView, "C3dPlotSize", size(m_c3dOptions.plotSize));
    WriteProfileInt(kSectionView, "C3dScale", m_c3dOptions.scale);
    WriteProfileInt(kSectionView, "C3dShowEvents", m_c3dOptions.showEvents);
    for (int i = 0; i < kColorSlots; ++i)
        WriteProfileInt(kSectionColor, ColorEntry("Color%02d", i), static_cast<int>(m_colors[i]));
    for (int i = 0; i < kEventColors; ++i)
        WriteProfileInt(kSectionColor, ColorEntry("EventColor%02d", i),
                        static_cast<int>(m_eventColors[i]));
}

void CKinoraApp::OnFileOpen()
{
    OpenFileFromDialog(kOpenFilter, &s_nOpenFilterIndex);
}

// The sheet is modal. Its pages' Apply handlers push changes into the application and the open
// documents themselves, so nothing needs reading back here.
void CKinoraApp::OnOptions()
{
    COptions sheet;
    sheet.DoModal();
}

} // namespace kinora
