// The tree control: an image list set after the items were inserted gives them their images, as
// one set before does, and they are drawn; a tree inserted at once is the tree inserted item by
// item.
#include "platform/ui/CTreeCtrl.h"

#include "testing/UiTestSupport.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPainter>

#include <functional>
#include <vector>

using namespace platform;

namespace {

// The colour in the middle of an item's image (transparent for none).
QColor ImageColor(HTREEITEM item)
{
    // An item whose icon is null has no image, so the helper answers transparent instead of
    // reading a pixel.
    const QIcon icon = item->icon(0);
    if (icon.isNull())
        return QColor(Qt::transparent);
    // Renders the icon at 16 x 16 and samples pixel (8, 8), its centre, so one colour stands for
    // the whole image.
    return icon.pixmap(16, 16).toImage().pixelColor(8, 8);
}

} // namespace

// Runs the same checks twice: once with the list given before the items are inserted, and once
// after.
TEST(CTreeCtrl, ImageListSetBeforeOrAfterTheItems_GivesEachItemItsImage)
{
    // Widgets need the application object that uiApp provides, so it comes before any CTreeCtrl is
    // built.
    testing_support::uiApp();
    // Two images of 16 x 16: red, then blue.
    QImage strip(32, 16, QImage::Format_RGB32);
    strip.fill(Qt::red);
    // The temporary QPainter is destroyed at the end of this statement, which ends painting before
    // Create reads the strip.
    QPainter(&strip).fillRect(16, 0, 16, 16, Qt::blue);
    CImageList images;
    ASSERT_TRUE(images.Create(strip, 16, QColor(255, 255, 255)));
    for (bool before : {true, false}) {
        SCOPED_TRACE(before ? "list set before" : "list set after");
        CTreeCtrl tree;
        if (before)
            tree.SetImageList(&images);
        // Image index 1 takes pixels 16 to 31 of the strip, the blue half; index 0 below takes the
        // red half.
        HTREEITEM root = tree.InsertItem("root", 1, 1);
        HTREEITEM child = tree.InsertItem("child", 0, 0, root);
        // An index of -1 gives the item no image at all.
        HTREEITEM plain = tree.InsertItem("plain", -1, -1, child);
        if (!before) {
            // Until a list is set, inserted items carry no icon, so the later check shows
            // SetImageList filling in items that already exist.
            EXPECT_TRUE(root->icon(0).isNull());
            tree.SetImageList(&images);
        }
        EXPECT_EQ(ImageColor(root), QColor(Qt::blue));
        EXPECT_EQ(ImageColor(child), QColor(Qt::red));
        // An item with index -1 stays without an icon after the list is set.
        EXPECT_TRUE(plain->icon(0).isNull());
    }
}

TEST(CTreeCtrl, ImageListSetAfterTheTreeWasDrawn_DrawsTheImages)
{
    testing_support::uiApp();
    QImage strip(16, 16, QImage::Format_RGB32);
    strip.fill(Qt::blue);
    CImageList images;
    ASSERT_TRUE(images.Create(strip, 16, QColor(255, 255, 255)));
    CTreeCtrl tree;
    tree.resize(200, 100);
    HTREEITEM root = tree.InsertItem("root", 0, 0);
    tree.SetItemData(root, 42);
    auto bluePixels = [&tree] {
        const QImage shot = tree.viewport()->grab().toImage();
        int blue = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                blue += shot.pixelColor(x, y) == QColor(Qt::blue);
        return blue;
    };
    // Before the list is set, the grabbed viewport holds no pure blue pixel.
    EXPECT_EQ(bluePixels(), 0);
    tree.SetImageList(&images);
    // 16 * 14 = 224 of a 16 x 16 image's 256 pixels, so nearly all of the image must be drawn
    // after SetImageList.
    EXPECT_GE(bluePixels(), 16 * 14);
    // Setting the list leaves the item's data unchanged.
    EXPECT_EQ(tree.GetItemData(root), 42u);
}

TEST(CTreeCtrl, InsertItems_BuildsTheTreeThatInsertingOneByOneBuilds)
{
    testing_support::uiApp();
    // Each entry is text, image, parent and data, where parent indexes an earlier entry or is -1
    // for top level. For example "LASI" has image 2 and parent 2, which makes it a child of
    // "points".
    const std::vector<CTreeCtrl::Item> items = {
        {"file", 0, -1, 1}, {"header", 1, 0, 2}, {"points", 1, 0, 3},
        {"LASI", 2, 2, 4},  {"RASI", 2, 2, 5},   {"second root", -1, -1, 6},
    };
    CTreeCtrl batch, single;
    // A pre-existing top-level item shows that InsertItems appends after what is there, and that
    // parent indices count within the batch, not within the tree.
    batch.InsertItem("already there");
    single.InsertItem("already there");
    batch.InsertItems(items);
    std::vector<HTREEITEM> handles;
    for (const CTreeCtrl::Item &item : items) {
        // Handles are pushed in order, so a parent index must name an earlier entry.
        HTREEITEM parent = item.parent >= 0 ? handles[std::size_t(item.parent)] : TVI_ROOT;
        handles.push_back(single.InsertItem(item.text, item.image, item.image, parent));
        // InsertItem takes no data, so data is set separately on the new handle.
        single.SetItemData(handles.back(), item.data);
    }
    // Each item's text, data, image and depth, walking the tree in order.
    auto walk = [](const CTreeCtrl &tree) {
        QStringList out;
        // std::function lets the lambda call itself for the children.
        std::function<void(QTreeWidgetItem *, int)> visit = [&](QTreeWidgetItem *item, int depth) {
            // One dot per depth level. For example LASI at depth 2 prints as "..LASI #4 image".
            out << QString("%1%2 #%3 %4")
                       .arg(QString(depth, '.'), item->text(0))
                       .arg(tree.GetItemData(item))
                       .arg(item->data(0, Qt::DecorationRole).isNull() ? "-" : "image");
            for (int i = 0; i < item->childCount(); ++i)
                visit(item->child(i), depth + 1);
        };
        for (int i = 0; i < tree.topLevelItemCount(); ++i)
            visit(tree.topLevelItem(i), 0);
        return out;
    };
    CImageList images;
    QImage strip(48, 16, QImage::Format_RGB32);
    strip.fill(Qt::red);
    // The 48-pixel strip holds three 16-pixel images, indices 0 to 2, all red.
    ASSERT_TRUE(images.Create(strip, 16, QColor(255, 255, 255)));
    batch.SetImageList(&images);
    single.SetImageList(&images);
    EXPECT_EQ(walk(batch), walk(single));
    // Seven items: the one already there plus the six inserted.
    EXPECT_EQ(batch.GetCount(), 7);
    EXPECT_EQ(walk(batch).join('\n').toStdString(),
              "already there #0 -\nfile #1 image\n.header #2 image\n.points #3 image\n"
              "..LASI #4 image\n..RASI #5 image\nsecond root #6 -");
}
