// The pictures several programs share: their sizes as the image lists cut them, every image on
// its transparent colour with something drawn on it (but the empty sort mark), and a sheet of
// them, eight times enlarged, to look at.
#include "common/SharedImages.h"

#include "platform/ui/AfxImages.h"
#include "platform/ui/CTreeCtrl.h"
#include "platform/ui/Resources.h"
#include "testing/UiTestSupport.h"
#include "testing/WindowShots.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

TEST(SharedImages, StripsOfDrawnImagesOnTheirTransparentColour)
{
    // The application object is set up before any image, image list or cursor is made.
    testing_support::uiApp();
    const QColor white(255, 255, 255);
    const QColor magenta(255, 0, 255);
    struct Case
    {
        const char *name;
        QImage image;
        QSize size;
        int imageWidth;
        QColor transparent;
        // This is the index of the one image expected to hold nothing but the transparent colour.
        int emptyImage; // -1: none
    };
    const Case cases[] = {
        {"section tree", common::SectionTreeBitmap(), {54, 18}, 18, white, -1},
        {"swatch", common::SwatchBitmap(), {36, 12}, 36, white, -1},
        {"three sort marks", common::SortMarksBitmap(3), {33, 7}, 11, magenta, 2},
        {"two sort marks", common::SortMarksBitmap(2), {22, 7}, 11, magenta, -1},
    };
    for (const Case &c : cases) {
        // The strip's size must match before it is cut, or the image count and slices below would
        // be wrong.
        ASSERT_EQ(c.image.size(), c.size) << c.name;
        platform::CImageList list;
        ASSERT_TRUE(list.Create(c.image, c.imageWidth, c.transparent)) << c.name;
        // The list cuts the strip into whole images of imageWidth: 54 / 18 gives 3 section tree
        // images, 36 / 36 gives 1 swatch, and 33 / 11 gives 3 sort marks.
        EXPECT_EQ(list.GetImageCount(), c.size.width() / c.imageWidth) << c.name;
        for (int i = 0; i < list.GetImageCount(); ++i) {
            // Image i is cut from the strip by hand, the same way the list cuts it, so its pixels
            // can be counted.
            const QImage one = c.image.copy(i * c.imageWidth, 0, c.imageWidth, c.image.height());
            int background = 0;
            for (int y = 0; y < one.height(); ++y)
                for (int x = 0; x < one.width(); ++x)
                    background += one.pixelColor(x, y) == c.transparent;
            // Every image must show some of its transparent colour.
            EXPECT_GT(background, 0) << c.name << " image " << i;
            // An image is drawn if at least one pixel differs from the transparent colour.
            const bool drawn = background < one.width() * one.height();
            // Only the empty image may be all transparent. In the three-mark strip that is image
            // 2, and the two-mark strip has none.
            EXPECT_EQ(drawn, i != c.emptyImage) << c.name << " image " << i;
        }
    }

    // The sheet holds three rows of 150 for the strips and 80 below them for the cursor. Enlarged
    // eight times, the 54 × 18 section tree needs 432 × 144, which fits a row.
    QImage sheet(600, 3 * 150 + 80, QImage::Format_RGB32);
    sheet.fill(QColor(200, 200, 200));
    {
        QPainter painter(&sheet);
        const QImage bitmaps[] = {common::SectionTreeBitmap(), common::SwatchBitmap(),
                                  common::SortMarksBitmap(3)};
        for (int k = 0; k < 3; ++k)
            painter.drawImage(
                QRect(10, 10 + k * 150, bitmaps[k].width() * 8, bitmaps[k].height() * 8),
                bitmaps[k]);
        painter.drawPixmap(10, 3 * 150 + 10,
                           platform::AfxLoadCursor(platform::IDC_MOVEWINDOW).pixmap());
    }
    // The sheet is written to the screenshot folder for a person to inspect. Nothing in it is
    // compared.
    EXPECT_TRUE(sheet.save(testing_support::ScreenshotDir() + "/shared-images.png"));
}

} // namespace
