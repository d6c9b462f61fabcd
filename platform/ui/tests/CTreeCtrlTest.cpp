// The tree control's images: an image list set after the items were inserted gives them theirs,
// as one set before does.
#include "platform/ui/CTreeCtrl.h"

#include "testing/UiTestSupport.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPainter>

using namespace platform;

namespace {

// The colour in the middle of an item's image (transparent for none).
QColor ImageColor(HTREEITEM item)
{
    const QIcon icon = item->icon(0);
    if (icon.isNull())
        return QColor(Qt::transparent);
    return icon.pixmap(16, 16).toImage().pixelColor(8, 8);
}

} // namespace

TEST(CTreeCtrl, ImageListSetBeforeOrAfterTheItems_GivesEachItemItsImage)
{
    testing_support::uiApp();
    // Two images of 16 x 16: red, then blue.
    QImage strip(32, 16, QImage::Format_RGB32);
    strip.fill(Qt::red);
    QPainter(&strip).fillRect(16, 0, 16, 16, Qt::blue);
    CImageList images;
    ASSERT_TRUE(images.Create(strip, 16, QColor(255, 255, 255)));
    for (bool before : {true, false}) {
        SCOPED_TRACE(before ? "list set before" : "list set after");
        CTreeCtrl tree;
        if (before)
            tree.SetImageList(&images);
        HTREEITEM root = tree.InsertItem("root", 1, 1);
        HTREEITEM child = tree.InsertItem("child", 0, 0, root);
        HTREEITEM plain = tree.InsertItem("plain", -1, -1, child);
        if (!before) {
            EXPECT_TRUE(root->icon(0).isNull());
            tree.SetImageList(&images);
        }
        EXPECT_EQ(ImageColor(root), QColor(Qt::blue));
        EXPECT_EQ(ImageColor(child), QColor(Qt::red));
        EXPECT_TRUE(plain->icon(0).isNull());
    }
}
