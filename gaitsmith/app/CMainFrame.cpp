// Gaitsmith's main window.
#include "gaitsmith/app/CMainFrame.h"

#include "gaitsmith/app/Resource.h"

#include "platform/ui/AfxImages.h"
#include "platform/ui/AfxStrings.h"
#include "platform/ui/CWinApp.h"

#include <QPixmap>

namespace gaitsmith {

using namespace platform;

namespace {
const UINT kIndicators[] = {ID_SEPARATOR, IDS_FILES_PANE, ID_INDICATOR_NUM};
// The buttons of toolbar 128 in the order of the images of bitmap 133.
const UINT kHotImageCommands[] = {ID_SELECT_DIRECTORY, ID_EXPORT, ID_AVERAGE_FILES, ID_APP_ABOUT,
                                  ID_CONTEXT_HELP};
} // namespace

CMainFrame::CMainFrame()
{
    resize(900, 560);
}

int CMainFrame::OnCreate()
{
    // The images of bitmap 133 (16 x 16, white transparent) are the buttons' images.
    const QImage strip = AfxLoadBitmap(AfxProgram::Gaitsmith, IDB_TOOLBARHOT);
    if (strip.isNull())
        return -1;
    for (int i = 0; i < static_cast<int>(std::size(kHotImageCommands)); ++i) {
        QImage image = strip.copy(i * 16, 0, 16, 16).convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if ((image.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF)
                    image.setPixel(x, y, 0);
        CToolBar::SetCommandIcon(kHotImageCommands[i], QIcon(QPixmap::fromImage(image)));
    }
    if (!m_wndToolBar.CreateEx(this, AFX_IDW_TOOLBAR) || !m_wndToolBar.LoadToolBar(IDR_MAINFRAME))
        return -1;
    if (!m_wndStatusBar.Create(this, AFX_IDW_STATUS_BAR) ||
        !m_wndStatusBar.SetIndicators(kIndicators, static_cast<int>(std::size(kIndicators))))
        return -1;
    // Each button is labelled with its command's tooltip text (after the first "\n").
    for (int i = 0; i < m_wndToolBar.GetCount(); ++i) {
        const UINT id = m_wndToolBar.GetItemID(i);
        if (id == 0)
            continue;
        const QString text = AfxGetApp()->LoadString(id);
        if (text.contains('\n'))
            m_wndToolBar.SetButtonText(i, AfxExtractSubString(text, 1));
    }
    m_wndToolBar.SetSizes(QSize(16, 16));
    SetStatusText(1, "0 Files");
    return 0;
}

void CMainFrame::SetStatusText(int pane, const QString &text)
{
    m_wndStatusBar.SetPaneText(pane, text);
    m_wndStatusBar.repaint();
}

} // namespace gaitsmith
