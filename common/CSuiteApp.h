// The application object the suite's programs share: made with the program's name and its
// resources registered, the About and Home Page commands every program answers alike (its own
// About box; the maker's home page in the browser), and the steps the programs take alike: the
// profile under the maker's key, the document templates, File Open from the folder opened last,
// and the main window started from the command line.
#pragma once

#include "platform/ui/CWinApp.h"

namespace common {

// The maker's home page, opened by the Home Page command (and by Seekwell's About box link).
inline constexpr const char *kHomePageUrl = "https://www.example.com/varnholt/";
// The maker's key under Software, above each program's profile.
inline constexpr const char *kRegistryKey = "KVQ";

class CSuiteApp : public platform::CWinApp
{
public:
    // What is the program's own when its application object is made.
    struct Program
    {
        // The program's name: the application's and its profile's.
        QString name;
        // Registers the program's strings, menus, accelerators, toolbar and pictures.
        void (*registerResources)(platform::CWinApp &app);
        // Shows the program's About box until it is closed.
        void (*showAbout)();
        // The program's Home Page command; 0 where the program has none.
        platform::UINT nHomePageID = 0;
    };
    explicit CSuiteApp(const Program &program);

    void OnAppAbout();
    void OnHomePage();

protected:
    // The profile under the maker's key (the viewer's spelling differs), with a recent-file
    // list of nMaxMRU entries (0: none).
    void LoadProfile(int nMaxMRU, const QString &registryKey);
    void LoadProfile(int nMaxMRU);

    // A document type of several windows at once: its resources (menu, icon, document string)
    // and the classes of its documents, frames and first views. The template is the program's
    // and is returned for the program to keep at hand.
    platform::CDocTemplate *AddMultiDocTemplate(platform::UINT nIDResource,
                                                const platform::CRuntimeClass *pDocClass,
                                                const platform::CRuntimeClass *pFrameClass,
                                                const platform::CRuntimeClass *pViewClass);

    // File Open with the program's filter ("Name|*.ext|...||"): the dialog starts in the folder
    // of the file opened last (StartDir of Settings) and, where pFilterIndex is given, on the
    // filter it names (1-based), which then keeps the one chosen. The chosen file's folder is
    // remembered and the file opened as OpenDocumentFile opens it.
    void OpenFileFromDialog(const char *filter, unsigned char *pFilterIndex = nullptr);

    // The last start-up steps: loads the main window (taken over) from resource nIDResource,
    // carries out the program's command line, then shows the window. With bNewDocument false a
    // request for no more than a new document (no argument) is passed over, so that the program
    // starts without a document. FALSE when the window did not load or the command failed.
    platform::BOOL StartMainFrame(platform::CFrameWnd *pFrame, platform::UINT nIDResource,
                                  bool bNewDocument);

private:
    void (*m_pShowAbout)();
};

// Runs a modal dialog of this class made with no arguments (a program's About box).
template <class TDialog> void ShowModalDialog()
{
    TDialog dialog;
    dialog.DoModal();
}

} // namespace common
