// The bars of the main frames.
#include "platform/ui/AfxMainFrame.h"

#include "platform/ui/AfxImages.h"
#include "platform/ui/AfxStrings.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CStatusBar.h"
#include "platform/ui/CToolBar.h"
#include "platform/ui/CWinApp.h"

#include <QPixmap>

namespace platform {

namespace {

// The images of the strip become the images of the toolbar's commands, in button order.
bool SetHotImages(UINT nIDToolBar, UINT nIDBitmap, const QSize &size)
{
    const QImage strip = AfxLoadBitmap(nIDBitmap);
    const ToolBarDef *bar = AfxGetApp() ? AfxGetApp()->FindToolBar(nIDToolBar) : nullptr;
    // A missing strip or a missing toolbar definition fails the whole call, so no button gets a
    // partial set.
    if (strip.isNull() || !bar)
        return false;
    int index = 0;
    // index counts buttons only, because separators (id 0) take no image. A button after a
    // separator still takes the next image in the strip.
    for (UINT id : *bar) {
        if (id == 0)
            continue;
        // Converting to ARGB32 lets every pure white pixel become fully transparent (0). The mask
        // ignores alpha, so only the RGB is compared.
        QImage image = strip.copy(index++ * size.width(), 0, size.width(), size.height())
                           .convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if ((image.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF)
                    image.setPixel(x, y, 0);
        CToolBar::SetCommandIcon(id, QIcon(QPixmap::fromImage(image)));
    }
    return true;
}

} // namespace

int SetUpMainFrame(CFrameWnd &frame, CToolBar &toolBar, CStatusBar &statusBar,
                   const MainFrameResources &resources)
{
    const UINT nIDResource = frame.GetResourceID();
    // Hot images are set up first, and their failure fails the frame before any bar is made.
    if (resources.nIDHotImages &&
        !SetHotImages(nIDResource, resources.nIDHotImages, resources.buttonImage))
        return -1;
    if (!toolBar.CreateEx(&frame, AFX_IDW_TOOLBAR) || !toolBar.LoadToolBar(nIDResource))
        return -1;
    if (!statusBar.Create(&frame, AFX_IDW_STATUS_BAR) ||
        !statusBar.SetIndicators(resources.indicators.data(),
                                 static_cast<int>(resources.indicators.size())))
        return -1;
    for (int i = 0; i < toolBar.GetCount(); ++i) {
        const UINT id = toolBar.GetItemID(i);
        if (id == 0)
            continue;
        // The button text is the part after the first '\n', for example "Open a file\nOpen" gives
        // "Open". A string with no '\n' leaves the button unlabelled.
        const QString text = AfxGetApp()->LoadString(id);
        if (text.contains('\n'))
            toolBar.SetButtonText(i, AfxExtractSubString(text, 1));
    }
    toolBar.SetSizes(resources.buttonImage);
    return 0;
}

} // namespace platform
