// The commands of a C3D or DST window follow what its right pane shows, whichever way the user
// got there: tree items clicked in the orders users step through them (point to point, table to
// point, channel to channel, point to group; a DST file's root, a text section, a section's plots
// and one of its columns), each from the tree's focus and from the pane's. For every state the
// test opens the menus as the user does and notes what Copy (Ctrl+C, Edit > Copy and the toolbar
// alike), the zooms, Set Vertical Range, Print and Print Preview offer and do; the pages Print
// prints and the pages Print Preview shows are the same. Print Preview after a print to a PDF
// file shows its pages at once, and after a long print the keyboard focus and the active view
// are where they were.
#include "kinora/app/C3dPlotRules.h"
#include "kinora/app/CC3dDataView.h"
#include "kinora/app/CC3dListView.h"
#include "kinora/app/CC3dPanels.h"
#include "kinora/app/CDstDataView.h"
#include "kinora/app/CDstDoc.h"
#include "kinora/app/CDstLeftView.h"
#include "kinora/app/CDstListView.h"
#include "kinora/app/PrintRules.h"
#include "kinora/app/Resource.h"
#include "kinora/app/tests/KinoraTestSupport.h"

#include "platform/ui/AfxIds.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CFormView.h"
#include "platform/ui/CListView.h"
#include "platform/ui/CSplitChildFrame.h"
#include "platform/ui/CToolBar.h"
#include "testing/WindowShots.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMdiSubWindow>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <cstdio>

using namespace kinora;
using namespace platform;

namespace {

// What one state offers and does. Copy: "none" when it is disabled, "kept" when it is enabled and
// leaves the clipboard as it was, else the picture's size or the text's first line.
struct Outcome
{
    std::string copy;
    bool zoomInV = false, zoomOutV = false, zoomInH = false, zoomOutH = false;
    bool range = false;
    int printed = -1;   // pages Ctrl+P prints (-1: Print disabled)
    int previewed = -1; // pages Print Preview shows (-1: disabled)
    bool operator==(const Outcome &) const = default;
};

std::string Describe(const Outcome &o)
{
    char text[200];
    std::snprintf(text, sizeof text,
                  "copy %-12s zoomV %c%c zoomH %c%c range %c print %2d preview %2d", o.copy.c_str(),
                  o.zoomInV ? '+' : '.', o.zoomOutV ? '-' : '.', o.zoomInH ? '+' : '.',
                  o.zoomOutH ? '-' : '.', o.range ? 'y' : '.', o.printed, o.previewed);
    return text;
}

// The pages of a PDF file that QPrinter wrote.
int PdfPages(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    static const QRegularExpression page(R"(/Type\s*/Page(?![s\w]))");
    return int(QString::fromLatin1(file.readAll()).count(page));
}

class CommandRoutingTest : public kinora_test::KinoraTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(StartShown(QSize(1400, 860)));
        // The keyboard focus, which chooses the active view, needs an active main window.
        Main()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Main()));
    }
    void Maximise(CDocument *doc)
    {
        Frame(doc)->GetSubWindow()->showMaximized();
        BackToTheMainWindow();
    }
    static QTreeWidget &TreeOf(CDocument *doc)
    {
        for (CView *view : doc->GetViews()) {
            if (auto *c3d = dynamic_cast<CC3dLeftView *>(view))
                return c3d->GetTreeCtrl();
            if (auto *dst = dynamic_cast<CDstLeftView *>(view))
                return dst->GetTreeCtrl();
        }
        static QTreeWidget none;
        ADD_FAILURE() << "no tree";
        return none;
    }
    static CView *RightPane(CDocument *doc)
    {
        auto *splitter = Splitter(doc);
        return splitter ? dynamic_cast<CView *>(splitter->GetPane(0, 1)) : nullptr;
    }
    // The focus in the tree, as a click on the item already chosen gives it.
    void FocusTree(CDocument *doc)
    {
        QTreeWidget &tree = TreeOf(doc);
        ClickItem(tree, tree.currentItem());
        ASSERT_TRUE(tree.hasFocus());
    }
    // The focus in the right pane, as a click into it gives it (a table's first row).
    void FocusPane(CDocument *doc)
    {
        CView *pane = RightPane(doc);
        ASSERT_NE(pane, nullptr);
        if (auto *plots = dynamic_cast<CC3dDataView *>(pane)) {
            QTest::mouseClick(&plots->m_wndPlot, Qt::LeftButton, {}, QPoint(30, 30));
        } else if (auto *dstPlots = dynamic_cast<CDstDataView *>(pane)) {
            QTest::mouseClick(dstPlots->m_pPlotPane, Qt::LeftButton, {}, QPoint(30, 30));
        } else if (auto *list = dynamic_cast<CListView *>(pane)) {
            CListCtrl &table = list->GetListCtrl();
            QRect row;
            if (table.GetItemCount() > 0 && table.GetItemRect(0, &row, LVIR_BOUNDS))
                QTest::mouseClick(table.viewport(), Qt::LeftButton, {},
                                  QPoint(10, row.center().y()));
            else
                QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        } else {
            QTest::mouseClick(pane, Qt::LeftButton, {}, QPoint(pane->width() - 5, 5));
        }
        testing_support::processEvents();
        ASSERT_EQ(Frame(doc)->GetActiveView(), pane);
    }

    // A closed dialog leaves no window active offscreen, where a desktop activates the main
    // window again.
    void BackToTheMainWindow()
    {
        testing_support::processEvents();
        if (QApplication::activeWindow() != Main()) {
            Main()->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(Main()));
        }
    }
    QAction *Item(const QStringList &path)
    {
        return testing_support::updatedMenuAction(Main(), path);
    }
    bool Enabled(const QStringList &path)
    {
        QAction *action = Item(path);
        return action && action->isEnabled();
    }
    static void PutSentinel() { QGuiApplication::clipboard()->setText("sentinel"); }
    static std::string ReadCopy()
    {
        const testing_support::ClipboardState state = testing_support::clipboardState();
        if (!state.image.isNull())
            return std::to_string(state.image.width()) + "x" + std::to_string(state.image.height());
        if (state.text == "sentinel")
            return "kept";
        return "text:" + state.text.section("\r\n", 0, 0).toStdString();
    }
    QToolButton *ToolbarButton(UINT id)
    {
        QAction *action = Main()->GetCommandAction(id);
        for (QToolButton *button :
             static_cast<QWidget *>(Main()->m_pToolBar)->findChildren<QToolButton *>())
            if (button->defaultAction() == action)
                return button;
        return nullptr;
    }

    // Copy by the three ways, from the focus the clicks left: each puts the same on the
    // clipboard; the first image or text it put there.
    std::string Copy()
    {
        QWidget *focus = QApplication::focusWidget();
        EXPECT_NE(focus, nullptr);
        if (!Enabled({"Edit", "Copy"}))
            return "none";
        PutSentinel();
        QTest::keyClick(focus, Qt::Key_C, Qt::ControlModifier);
        testing_support::processEvents();
        const testing_support::ClipboardState byKey = testing_support::clipboardState();
        const std::string copied = ReadCopy();
        PutSentinel();
        EXPECT_TRUE(testing_support::chooseMenuAction(Main(), {"Edit", "Copy"}));
        const testing_support::ClipboardState byMenu = testing_support::clipboardState();
        PutSentinel();
        QToolButton *button = ToolbarButton(ID_EDIT_COPY);
        EXPECT_NE(button, nullptr);
        if (button) {
            EXPECT_TRUE(button->isEnabled());
            QTest::mouseClick(button, Qt::LeftButton);
            testing_support::processEvents();
        }
        const testing_support::ClipboardState byButton = testing_support::clipboardState();
        EXPECT_EQ(byKey.text, byMenu.text);
        EXPECT_EQ(byKey.text, byButton.text);
        EXPECT_EQ(byKey.image, byMenu.image);
        EXPECT_EQ(byKey.image, byButton.image);
        return copied;
    }
    // Ctrl+P, the print dialog accepted for a PDF file: the pages printed.
    int PrintPages(const QString &name)
    {
        if (!Enabled({"File", "Print..."}))
            return -1;
        const QString pdf = testing_support::ScreenshotDir() + "/" + name + ".pdf";
        QFile::remove(pdf);
        QPrinter &printer = m_app->GetPrinter();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        bool dialog = false;
        testing_support::onNextModal([&](QWidget *modal) {
            dialog = modal->inherits("QPrintDialog");
            static_cast<QDialog *>(modal)->accept();
        });
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::ControlModifier);
        testing_support::processEvents();
        BackToTheMainWindow();
        EXPECT_TRUE(dialog);
        // The job's file is not the printer's any more: the next job or preview does not take it.
        EXPECT_TRUE(printer.outputFileName().isEmpty()) << printer.outputFileName().toStdString();
        return PdfPages(pdf);
    }
    // File > Print Preview: the pages it shows (the user closes it); 0 when nothing came up.
    int PreviewPages()
    {
        if (!Enabled({"File", "Print Preview"}))
            return -1;
        int pages = 0;
        testing_support::countNextPreviewPages(pages);
        EXPECT_TRUE(testing_support::chooseMenuAction(Main(), {"File", "Print Preview"}));
        BackToTheMainWindow();
        return pages;
    }
    // Print Preview from the toolbar: the preview must be the first window to come up (no
    // message before it); its pages, with its picture saved as name.
    int PreviewFromTheToolbar(const QString &name)
    {
        QToolButton *button = ToolbarButton(ID_FILE_PRINT_PREVIEW);
        if (!button || !button->isEnabled())
            return -1;
        int pages = 0;
        testing_support::onNextModal([&](QWidget *modal) {
            testing_support::processEvents();
            auto *preview = modal->findChild<QPrintPreviewWidget *>();
            EXPECT_NE(preview, nullptr) << modal->metaObject()->className();
            if (preview) {
                preview->updatePreview();
                pages = preview->pageCount();
                EXPECT_FALSE(testing_support::SaveScreenshot(modal, name).isEmpty());
            }
            static_cast<QDialog *>(modal)->reject();
        });
        QTest::mouseClick(button, Qt::LeftButton);
        testing_support::processEvents();
        BackToTheMainWindow();
        return pages;
    }
    // The right pane by what it shows: "plots", "panel" or "table".
    static std::string PaneKind(CDocument *doc)
    {
        CView *pane = RightPane(doc);
        if (dynamic_cast<CC3dDataView *>(pane) || dynamic_cast<CDstDataView *>(pane))
            return "plots";
        if (dynamic_cast<CFormView *>(pane))
            return "panel";
        return dynamic_cast<CListView *>(pane) ? "table" : "other pane";
    }
    // Where the keyboard focus is in the document's window: the tree, the right pane (by its
    // kind), none, or the class of the widget elsewhere that has it.
    static std::string FocusIn(CDocument *doc)
    {
        QWidget *focus = QApplication::focusWidget();
        if (!focus)
            return "none";
        QTreeWidget &tree = TreeOf(doc);
        if (focus == &tree || tree.isAncestorOf(focus))
            return "tree";
        CView *pane = RightPane(doc);
        if (pane && (focus == pane || pane->isAncestorOf(focus)))
            return PaneKind(doc);
        return focus->metaObject()->className();
    }
    // The frame's active view, named as FocusIn names the parts.
    static std::string ActiveViewOf(CDocument *doc)
    {
        CView *active = Frame(doc)->GetActiveView();
        if (!active)
            return "none";
        if (active == RightPane(doc))
            return PaneKind(doc);
        return active->isAncestorOf(&TreeOf(doc)) ? "tree" : "other";
    }
    // The LABELS parameter of a C3D window's POINT group (51 values for Vicon.c3d).
    static QTreeWidgetItem *PointLabels(QTreeWidget &tree)
    {
        for (int i = 0; i < tree.topLevelItemCount(); ++i) {
            QTreeWidgetItem *group = tree.topLevelItem(i);
            for (int k = 0; group->text(0) == "POINT" && k < group->childCount(); ++k)
                if (group->child(k)->text(0) == "LABELS")
                    return group->child(k);
        }
        return nullptr;
    }
    // A GCD file of one numeric section of six columns, open in its window, maximised.
    CDocument *OpenSixColumnGcd(const char *title)
    {
        const QString path = File("walk.gcd", nullptr);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray::fromStdString(
            testing_support::GcdBuilder(title).ramp("!LeftKneeAngles-6", 60, 6).str()));
        file.close();
        CDocument *doc = m_app->OpenDocumentFile(path);
        testing_support::processEvents();
        if (doc)
            Maximise(doc);
        return doc;
    }
    // Ctrl+P, the print dialog accepted for a PDF file, with every page slowed (a long job shows
    // its progress dialog): the focus and the active view before and after, as the program
    // leaves them (the test activates no window); the row is checked and kept for the summary.
    void LongPrintRow(CDocument *doc, const std::string &state, int pages)
    {
        const std::string focusBefore = FocusIn(doc);
        const std::string activeBefore = ActiveViewOf(doc);
        QWidget *focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr) << state;
        const QString pdf = testing_support::ScreenshotDir() + "/long-print.pdf";
        QFile::remove(pdf);
        QPrinter &printer = m_app->GetPrinter();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        bool progress = false;
        {
            testing_support::ScopedSlowPrint slow;
            testing_support::onNextModal(
                [](QWidget *modal) { static_cast<QDialog *>(modal)->accept(); });
            QTest::keyClick(focus, Qt::Key_P, Qt::ControlModifier);
            progress = slow.TakeProgressShown();
        }
        EXPECT_EQ(PdfPages(pdf), pages) << state;
        // What the user finds once the program has handled what the job's end left queued (the
        // row below tells what it is when that does not come).
        const bool back = QTest::qWaitFor(
            [&] {
                return QApplication::focusWidget() == focus && ActiveViewOf(doc) == activeBefore &&
                       QApplication::activeWindow() == Main();
            },
            5000);
        const std::string focusAfter = FocusIn(doc);
        const std::string activeAfter = ActiveViewOf(doc);
        char line[200];
        std::snprintf(line, sizeof line,
                      "long print %-28s focus before %-5s after %-5s  active view before %-5s "
                      "after %-5s  progress dialog %s",
                      state.c_str(), focusBefore.c_str(), focusAfter.c_str(), activeBefore.c_str(),
                      activeAfter.c_str(), progress ? "shown" : "not shown");
        m_table.emplace_back(line);
        EXPECT_TRUE(back) << line;
        EXPECT_EQ(focusAfter, focusBefore) << line;
        EXPECT_EQ(QApplication::focusWidget(), focus) << line;
        EXPECT_EQ(activeAfter, activeBefore) << line;
        EXPECT_EQ(progress, pages > 1) << line;
        EXPECT_EQ(QApplication::activeWindow(), Main()) << line;
    }
    // Set Vertical Range runs its dialog (cancelled) where it is offered.
    bool VerticalRange()
    {
        if (!Enabled({"View", "Set Vertical Range..."}))
            return false;
        bool dialog = false;
        testing_support::onNextModal([&](QWidget *modal) {
            dialog = true;
            static_cast<QDialog *>(modal)->reject();
        });
        EXPECT_TRUE(testing_support::chooseMenuAction(Main(), {"View", "Set Vertical Range..."}));
        BackToTheMainWindow();
        EXPECT_TRUE(dialog);
        return dialog;
    }

    // The view that prints for the focus a state left: a shown plot view prints its own plots,
    // so the page is the one on the screen whichever pane has the focus.
    static void ExpectPrintsFromThePane(CDocument *doc, const std::string &state)
    {
        auto *frame = dynamic_cast<platform::CSplitChildFrame *>(Frame(doc));
        ASSERT_NE(frame, nullptr);
        for (const UINT id : {ID_FILE_PRINT, ID_FILE_PRINT_DIRECT, ID_FILE_PRINT_PREVIEW})
            EXPECT_EQ(frame->GetCommandView(id), RightPane(doc)) << state << " command " << id;
    }

    // Everything of one state, from the focus its clicks left; refocus runs before each
    // command that may move the focus (a dialog).
    Outcome Measure(const std::function<void()> &refocus, const std::string &name)
    {
        Outcome o;
        o.zoomInV = Enabled({"View", "Zoom In Vertically"});
        o.zoomOutV = Enabled({"View", "Zoom Out Vertically"});
        o.zoomInH = Enabled({"View", "Zoom In Horizontally"});
        o.zoomOutH = Enabled({"View", "Zoom Out Horizontally"});
        o.copy = Copy();
        refocus();
        o.range = VerticalRange();
        refocus();
        o.previewed = PreviewPages();
        refocus();
        o.printed = PrintPages(QString::fromStdString(name));
        refocus();
        return o;
    }

    // A state's row of the table, checked and kept for the summary.
    void Row(const std::string &state, const std::string &focus, const Outcome &got,
             const Outcome &want)
    {
        const std::string line = state + " / " + focus + ": " + Describe(got);
        m_table.push_back(line);
        EXPECT_EQ(got, want) << line << "\n  expected " << Describe(want);
        EXPECT_EQ(got.printed, got.previewed) << line;
    }
    void TearDown() override
    {
        for (const std::string &line : m_table)
            std::printf("  %s\n", line.c_str());
        KinoraTest::TearDown();
    }
    std::vector<std::string> m_table;
};

// The plots of a point (five plots, two pages on the PDF printer) and of a channel (one page).
constexpr const char *kPointPicture = "510x1070";
constexpr const char *kChannelPicture = "510x250";

TEST_F(CommandRoutingTest, C3dWindow_StatesByTheWayTheUserGotThere)
{
    CC3dDoc *doc = OpenC3d(QString::fromStdString(CorpusC3d("Vicon.c3d")));
    ASSERT_NE(doc, nullptr);
    Maximise(doc);
    QTreeWidget &tree = TreeOf(doc);
    QTreeWidgetItem *header = tree.topLevelItem(0), *events = tree.topLevelItem(1);
    QTreeWidgetItem *analog = tree.topLevelItem(2), *video = tree.topLevelItem(3);
    QTreeWidgetItem *pointGroup = nullptr;
    for (int i = 4; i < tree.topLevelItemCount(); ++i)
        if (tree.topLevelItem(i)->text(0) == "POINT")
            pointGroup = tree.topLevelItem(i);
    ASSERT_NE(pointGroup, nullptr);
    QTreeWidgetItem *labels = nullptr;
    for (int i = 0; i < pointGroup->childCount(); ++i)
        if (pointGroup->child(i)->text(0) == "LABELS")
            labels = pointGroup->child(i);
    ASSERT_NE(labels, nullptr);
    QPrinter &printer = m_app->GetPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    const int pointPages =
        PrintPageCount(false, printer.pageLayout().paintRectPixels(printer.resolution()).height(),
                       printer.resolution());
    ASSERT_GT(pointPages, 1);

    const Outcome pointPlots{kPointPicture, true, true, true, true, true, pointPages, pointPages};
    const Outcome channelPlots{kChannelPicture, true, true, true, true, true, 1, 1};
    const auto tree_ = [&] { FocusTree(doc); };
    const auto pane = [&] { FocusPane(doc); };

    // Point to point: the plot view is kept; the focus stays in the tree.
    ClickItem(tree, video->child(0));
    ClickItem(tree, video->child(1));
    ASSERT_NE(dynamic_cast<CC3dDataView *>(RightPane(doc)), nullptr);
    ASSERT_TRUE(tree.hasFocus());
    Row("point to point", "tree", Measure(tree_, "c3d-point-to-point-tree"), pointPlots);
    ExpectPrintsFromThePane(doc, "point to point");
    pane();
    Row("point to point", "plots", Measure(pane, "c3d-point-to-point-plots"), pointPlots);

    // Table to point: the plot view replaces the table and takes the focus.
    ClickItem(tree, video);
    ClickItem(tree, video->child(2));
    ASSERT_EQ(Frame(doc)->GetActiveView(), RightPane(doc));
    Row("table to point", "plots", Measure(pane, "c3d-table-to-point-plots"), pointPlots);
    tree_();
    Row("table to point", "tree", Measure(tree_, "c3d-table-to-point-tree"), pointPlots);

    // Channel to channel.
    ClickItem(tree, analog->child(0));
    ClickItem(tree, analog->child(1));
    tree_();
    Row("channel to channel", "tree", Measure(tree_, "c3d-channel-to-channel-tree"), channelPlots);
    ExpectPrintsFromThePane(doc, "channel to channel");
    pane();
    Row("channel to channel", "plots", Measure(pane, "c3d-channel-to-channel-plots"), channelPlots);

    // Point to group: the panel prints what it shows; it has no Copy and no plot commands.
    ClickItem(tree, video->child(0));
    ClickItem(tree, pointGroup);
    ASSERT_NE(dynamic_cast<CC3dGroupView *>(RightPane(doc)), nullptr);
    const Outcome panel{"none", false, false, false, false, false, 1, 1};
    Row("point to group", "panel", Measure(pane, "c3d-point-to-group-panel"), panel);
    tree_();
    Row("point to group", "tree", Measure(tree_, "c3d-point-to-group-tree"), panel);

    // The other kinds of item: a parameter's panel (its 51 values over two pages) and the
    // tables, which print their rows and copy the rows selected (none from the tree).
    ClickItem(tree, labels);
    const Outcome parameter{"none", false, false, false, false, false, 2, 2};
    tree_();
    Row("parameter", "tree", Measure(tree_, "c3d-parameter-tree"), parameter);
    pane();
    Row("parameter", "panel", Measure(pane, "c3d-parameter-panel"), parameter);
    const struct
    {
        QTreeWidgetItem *item;
        const char *name;
        std::string firstRow;
        int pages;
    } tables[] = {{header, "header", "text:First Parameter  2", 1},
                  {events, "events", "kept", 1},
                  {analog, "analog data", "text:", 1},
                  {video, "video data", "text:", 1}};
    for (const auto &t : tables) {
        ClickItem(tree, t.item);
        ASSERT_NE(dynamic_cast<CC3dListView *>(RightPane(doc)), nullptr) << t.name;
        tree_();
        Row(t.name, "tree", Measure(tree_, std::string("c3d-") + t.name + "-tree"),
            {"kept", false, false, false, false, false, t.pages, t.pages});
        pane();
        Outcome got = Measure(pane, std::string("c3d-") + t.name + "-table");
        // The first row's text, as far as the file's own names go.
        if (t.firstRow.size() > 5 && got.copy.rfind("text:", 0) == 0) {
            EXPECT_EQ(got.copy, t.firstRow);
        }
        if (got.copy.rfind("text:", 0) == 0)
            got.copy = "text:";
        Row(t.name, "table", got,
            {t.firstRow == "kept" ? "kept" : "text:", false, false, false, false, false, t.pages,
             t.pages});
    }
}

// A DST/GCD file of two numeric sections of six columns (their plots print over pages of four
// plots at most), a text section and a section of one row, which shows as a table.
TEST_F(CommandRoutingTest, DstWindow_StatesByTheWayTheUserGotThere)
{
    const QString path = File("walk.gcd", nullptr);
    const std::string bytes = testing_support::GcdBuilder("#!DST-2.0 GCD-1.0 routing")
                                  .ramp("!LeftKneeAngles-6", 60, 6)
                                  .text("NOTES", {"first trial", "second trial"})
                                  .ramp("!RightKneeAngles-6", 60, 6)
                                  .ramp("!Speed-1", 1, 1)
                                  .str();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes.data(), qint64(bytes.size()));
    file.close();
    auto *doc = dynamic_cast<CDstDoc *>(m_app->OpenDocumentFile(path));
    testing_support::processEvents();
    ASSERT_NE(doc, nullptr);
    Maximise(doc);
    QTreeWidget &tree = TreeOf(doc);
    QTreeWidgetItem *root = tree.topLevelItem(0);
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->childCount(), 4);
    QTreeWidgetItem *left = root->child(0), *notes = root->child(1), *right = root->child(2),
                    *speed = root->child(3);
    QPrinter &printer = m_app->GetPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    const int perPage = PlotsPerPage(
        printer.pageLayout().paintRectPixels(printer.resolution()).height(), printer.resolution());
    ASSERT_GT(perPage, 0);
    const int plotPages = (6 + perPage - 1) / perPage;
    const auto tree_ = [&] { FocusTree(doc); };
    const auto pane = [&] { FocusPane(doc); };

    // The file's root and the text section: the section list and the lines print; Copy copies
    // the rows chosen in the table (none while the tree has the focus).
    const struct
    {
        QTreeWidgetItem *item;
        const char *name;
        const char *firstRow;
    } tables[] = {{root, "root", "text:#!DST-2.0 GCD-1.0 routing"},
                  {notes, "text section", "text:first trial"},
                  {speed, "one-row section", "text:0.000"}};
    for (const auto &t : tables) {
        ClickItem(tree, t.item);
        ASSERT_NE(dynamic_cast<CDstListView *>(RightPane(doc)), nullptr) << t.name;
        tree_();
        Row(t.name, "tree", Measure(tree_, std::string("dst-") + t.name + "-tree"),
            {"kept", false, false, false, false, false, 1, 1});
        pane();
        Outcome got = Measure(pane, std::string("dst-") + t.name + "-table");
        EXPECT_EQ(got.copy.substr(0, std::string(t.firstRow).size()), t.firstRow) << t.name;
        got.copy = "text:";
        Row(t.name, "table", got, {"text:", false, false, false, false, false, 1, 1});
    }

    // A numeric section from the tree (the plots replace the table), then the other one (the
    // plots are kept): the first column's plot, every column printed.
    const Outcome column{kChannelPicture, true, true, true, true, true, plotPages, plotPages};
    ClickItem(tree, left);
    ASSERT_NE(dynamic_cast<CDstDataView *>(RightPane(doc)), nullptr);
    Row("table to section", "plots", Measure(pane, "dst-table-to-section-plots"), column);
    tree_();
    Row("table to section", "tree", Measure(tree_, "dst-table-to-section-tree"), column);
    ClickItem(tree, right);
    ASSERT_TRUE(tree.hasFocus());
    Row("section to section", "tree", Measure(tree_, "dst-section-to-section-tree"), column);
    ExpectPrintsFromThePane(doc, "section to section");
    pane();
    Row("section to section", "plots", Measure(pane, "dst-section-to-section-plots"), column);

    // All columns chosen in the plot view's chooser: six plots in the picture.
    auto *plots = static_cast<CDstDataView *>(RightPane(doc));
    plots->m_pColumn->setCurrentIndex(0);
    emit plots->m_pColumn->activated(0);
    testing_support::processEvents();
    ASSERT_EQ(doc->GetColumn(), -1);
    const Outcome all{
        "510x" + std::to_string(205 * 6 + 45), true, true, true, true, true, plotPages, plotPages};
    pane();
    Row("all columns", "plots", Measure(pane, "dst-all-columns-plots"), all);
    tree_();
    Row("all columns", "tree", Measure(tree_, "dst-all-columns-tree"), all);
}

// A print to a PDF file, then Print Preview from the toolbar: the preview comes up at once with
// the pages of what is shown, and no message (a point's plots and a 51-value parameter take two
// pages each; a DST section's six plots more than one).
TEST_F(CommandRoutingTest, PreviewAfterAPrintToAFile_ShowsThePagesAndNoMessage)
{
    CC3dDoc *c3d = OpenC3d(QString::fromStdString(CorpusC3d("Vicon.c3d")));
    ASSERT_NE(c3d, nullptr);
    Maximise(c3d);
    QTreeWidget &c3dTree = TreeOf(c3d);
    QTreeWidgetItem *point = c3dTree.topLevelItem(3)->child(0);
    QTreeWidgetItem *labels = PointLabels(c3dTree);
    ASSERT_NE(labels, nullptr);
    CDocument *dst = OpenSixColumnGcd("#!DST-2.0 GCD-1.0 preview");
    ASSERT_NE(dst, nullptr);
    QTreeWidgetItem *section = TreeOf(dst).topLevelItem(0)->child(0);

    const struct
    {
        const char *name;
        CDocument *doc;
        QTreeWidgetItem *item;
    } cases[] = {
        {"c3d-point", c3d, point},
        {"c3d-parameter", c3d, labels},
        {"dst-section", dst, section},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Main()->MDIActivate(Frame(c.doc));
        Maximise(c.doc);
        ClickItem(TreeOf(c.doc), c.item);
        FocusTree(c.doc);
        m_messages.entries.clear();
        const int printed = PrintPages(QString("print-then-preview-") + c.name);
        EXPECT_GT(printed, 1);
        const int previewed =
            PreviewFromTheToolbar(QString("kinora-preview-after-print-") + c.name);
        EXPECT_EQ(previewed, printed);
        EXPECT_EQ(m_messages.texts(), std::vector<std::string>{});
        // The file printed to stays as the print left it.
        EXPECT_EQ(
            PdfPages(testing_support::ScreenshotDir() + "/print-then-preview-" + c.name + ".pdf"),
            printed);
    }
}

// A print long enough for its progress dialog (every page slowed), from the tree and from the
// right pane: the keyboard focus and the frame's active view are where they were before it,
// and the main window is active again. A print of one page never shows the dialog.
TEST_F(CommandRoutingTest, LongPrint_LeavesTheFocusWhereItWas)
{
    CC3dDoc *c3d = OpenC3d(QString::fromStdString(CorpusC3d("Vicon.c3d")));
    ASSERT_NE(c3d, nullptr);
    Maximise(c3d);
    QTreeWidget &c3dTree = TreeOf(c3d);
    QTreeWidgetItem *analog = c3dTree.topLevelItem(2), *video = c3dTree.topLevelItem(3);
    QTreeWidgetItem *labels = PointLabels(c3dTree);
    ASSERT_NE(labels, nullptr);
    const struct
    {
        const char *state;
        QTreeWidgetItem *item;
        int pages;
    } c3dStates[] = {
        {"c3d point", video->child(0), 2},
        {"c3d parameter", labels, 2},
        {"c3d channel", analog->child(0), 1},
    };
    for (const auto &c : c3dStates) {
        ClickItem(c3dTree, c.item);
        FocusTree(c3d);
        LongPrintRow(c3d, std::string(c.state) + " from the tree", c.pages);
        FocusPane(c3d);
        LongPrintRow(c3d, std::string(c.state) + " from the pane", c.pages);
    }

    CDocument *dst = OpenSixColumnGcd("#!DST-2.0 GCD-1.0 focus");
    ASSERT_NE(dst, nullptr);
    QTreeWidget &dstTree = TreeOf(dst);
    QPrinter &printer = m_app->GetPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    const int perPage = PlotsPerPage(
        printer.pageLayout().paintRectPixels(printer.resolution()).height(), printer.resolution());
    ASSERT_GT(perPage, 0);
    const struct
    {
        const char *state;
        QTreeWidgetItem *item;
        int pages;
    } dstStates[] = {
        {"dst section", dstTree.topLevelItem(0)->child(0), (6 + perPage - 1) / perPage},
        {"dst root", dstTree.topLevelItem(0), 1},
    };
    for (const auto &c : dstStates) {
        ClickItem(dstTree, c.item);
        FocusTree(dst);
        LongPrintRow(dst, std::string(c.state) + " from the tree", c.pages);
        FocusPane(dst);
        LongPrintRow(dst, std::string(c.state) + " from the pane", c.pages);
    }
}

} // namespace
