// One user's whole session with Kinora, in one process and with one application object, in the
// order a user works: started with a C3D file on the command line, its tree walked through every
// kind of right pane and back, its plots zoomed and dragged, copied by key and by menu, printed,
// Save tried; the options changed; more C3D files, a DST file and a PRM file opened through the
// open dialog; a broken file refused; the windows tiled and cascaded; and File > Exit. Each step
// checks what the user would see: the pane, its size, the commands' states, the clipboard, the
// messages, the files.
#include "kinora/app/CC3dChildFrame.h"
#include "kinora/app/CC3dDataView.h"
#include "kinora/app/CC3dDoc.h"
#include "kinora/app/CC3dLeftView.h"
#include "kinora/app/CC3dListView.h"
#include "kinora/app/CC3dPanels.h"
#include "kinora/app/CDstChildFrame.h"
#include "kinora/app/CDstDataView.h"
#include "kinora/app/CDstDoc.h"
#include "kinora/app/CDstLeftView.h"
#include "kinora/app/CDstListView.h"
#include "kinora/app/CKinoraApp.h"
#include "kinora/app/COptions.h"
#include "kinora/app/CPrmChildFrame.h"
#include "kinora/app/CPrmDoc.h"
#include "kinora/app/CPrmLeftView.h"
#include "kinora/app/CPrmListView.h"
#include "kinora/app/Resource.h"
#include "kinora/app/tests/KinoraTestSupport.h"

#include "common/CSampleRangeBar.h"
#include "platform/base/Registry.h"
#include "platform/ui/CDocManager.h"
#include "platform/ui/CListBox.h"
#include "platform/ui/CListCtrl.h"
#include "platform/ui/CMDIChildWnd.h"
#include "platform/ui/CSplitterWnd.h"
#include "platform/ui/CSwatchButton.h"
#include "platform/ui/CTreeCtrl.h"
#include "testing/WindowShots.h"

#include <QCheckBox>
#include <QClipboard>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSplitterHandle>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <chrono>
#include <functional>

using namespace kinora;
using namespace platform;
using kinora_test::Is;

namespace {

using Clock = std::chrono::steady_clock;

// What the clipboard holds, as the user would paste it.
struct Clip
{
    QString text;
    QImage image;
    bool operator==(const Clip &other) const { return text == other.text && image == other.image; }
};

Clip ReadClipboard()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    Clip clip;
    if (data && data->hasText())
        clip.text = data->text();
    if (data && data->hasImage())
        clip.image = qvariant_cast<QImage>(data->imageData()).convertToFormat(QImage::Format_RGB32);
    return clip;
}

// A text on the clipboard that no command of the program puts there.
const QString kSentinel = "clipboard before the copy";

void PutSentinel()
{
    QGuiApplication::clipboard()->setText(kSentinel);
}

// How many pixels of the picture are a strong blue (the printed data lines).
int BluePixels(const QImage &image)
{
    int blue = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            blue += pixel.blue() > 200 && pixel.red() < 80 && pixel.green() < 80;
        }
    return blue;
}

class KinoraScenario : public kinora_test::KinoraTest
{
protected:
    // --- The windows --------------------------------------------------------------------------

    static CView *TreeView(CDocument *doc)
    {
        return static_cast<CView *>(Splitter(doc)->GetPane(0, 0));
    }
    static CView *RightPane(CDocument *doc)
    {
        return static_cast<CView *>(Splitter(doc)->GetPane(0, 1));
    }
    static QTreeWidget &Tree(CDocument *doc)
    {
        if (auto *c3d = dynamic_cast<CC3dLeftView *>(TreeView(doc)))
            return c3d->GetTreeCtrl();
        if (auto *dst = dynamic_cast<CDstLeftView *>(TreeView(doc)))
            return dst->GetTreeCtrl();
        return static_cast<CPrmLeftView *>(TreeView(doc))->GetTreeCtrl();
    }
    static QMdiSubWindow *Window(CDocument *doc) { return Frame(doc)->GetSubWindow(); }
    // The document's window is maximised and fills the main window's area.
    void ExpectMaximised(CDocument *doc)
    {
        testing_support::processEvents();
        EXPECT_TRUE(Window(doc)->isMaximized());
        EXPECT_EQ(Window(doc)->geometry(), Main()->GetMDIClient()->viewport()->rect());
        EXPECT_EQ(Frame(doc)->size(), Main()->GetMDIClient()->viewport()->size());
    }

    // A click on the item, as the user selects it (its folder opened and scrolled to first).
    static void Click(QTreeWidget &tree, QTreeWidgetItem *item)
    {
        testing_support::clickTreeItem(tree, item);
    }
    static QTreeWidgetItem *TopItem(QTreeWidget &tree, const QString &text)
    {
        for (int i = 0; i < tree.topLevelItemCount(); ++i)
            if (tree.topLevelItem(i)->text(0) == text)
                return tree.topLevelItem(i);
        return nullptr;
    }
    static QTreeWidgetItem *Child(QTreeWidgetItem *parent, const QString &text)
    {
        for (int i = 0; parent && i < parent->childCount(); ++i)
            if (parent->child(i)->text(0) == text)
                return parent->child(i);
        return nullptr;
    }

    // What the user sees after a switch: the right pane of the kind, on screen, as wide as it
    // was and not flat, the handle between the panes there and the tree at its 250 pixels.
    static void ExpectPane(CDocument *doc, const std::function<bool(QWidget *)> &isKind, int width)
    {
        CSplitterWnd *splitter = Splitter(doc);
        QWidget *pane = RightPane(doc);
        ASSERT_NE(pane, nullptr);
        EXPECT_TRUE(isKind(pane)) << pane->metaObject()->className();
        EXPECT_TRUE(pane->isVisible());
        EXPECT_EQ(pane->width(), width);
        EXPECT_GT(pane->height(), 100);
        EXPECT_TRUE(TreeView(doc)->isVisible());
        EXPECT_EQ(TreeView(doc)->width(), CC3dChildFrame::kTreeWidth);
        EXPECT_GT(TreeView(doc)->height(), 100);
        EXPECT_TRUE(splitter->handle(1)->isVisible());
    }
    static void ClickAndExpectPane(CDocument *doc, QTreeWidgetItem *item,
                                   const std::function<bool(QWidget *)> &isKind, int width)
    {
        QWidget *before = RightPane(doc);
        ASSERT_NO_FATAL_FAILURE(Click(Tree(doc), item));
        ExpectPane(doc, isKind, width);
        // A new pane is the active view, where the user's commands go.
        if (RightPane(doc) != before) {
            EXPECT_EQ(Frame(doc)->GetActiveView(), RightPane(doc));
        }
    }

    // --- The menus, as the user opens them ----------------------------------------------------

    // The item of the main window's menu, after the menu was opened (which refreshes the
    // commands' states); null when the menu has no such item.
    QAction *MenuItem(const QString &menu, const QString &item)
    {
        for (QAction *popup : Main()->menuBar()->actions()) {
            if (popup->text() != menu || !popup->menu())
                continue;
            emit popup->menu()->aboutToShow();
            for (QAction *action : popup->menu()->actions())
                if (action->text() == item)
                    return action;
        }
        return nullptr;
    }
    bool MenuEnabled(const QString &menu, const QString &item)
    {
        QAction *action = MenuItem(menu, item);
        return action && action->isEnabled();
    }
    // Chooses the menu item; false when it is missing or disabled (then nothing runs).
    bool Choose(const QString &menu, const QString &item)
    {
        QAction *action = MenuItem(menu, item);
        if (!action || !action->isEnabled())
            return false;
        action->trigger();
        testing_support::processEvents();
        return true;
    }
    bool Checked(const QString &menu, const QString &item)
    {
        QAction *action = MenuItem(menu, item);
        return action && action->isChecked();
    }

    // Ctrl+C where the keyboard focus is, as the user presses it.
    static void CtrlC(QWidget *focus)
    {
        focus->setFocus(Qt::MouseFocusReason);
        testing_support::processEvents();
        QTest::keyClick(focus, Qt::Key_C, Qt::ControlModifier);
        testing_support::processEvents();
    }
    // The clipboard after Ctrl+C at the widget and after Edit > Copy, each from the same start.
    std::pair<Clip, Clip> CopyByKeyAndByMenu(QWidget *focus)
    {
        PutSentinel();
        CtrlC(focus);
        const Clip byKey = ReadClipboard();
        PutSentinel();
        Choose("&Edit", "&Copy");
        const Clip byMenu = ReadClipboard();
        return {byKey, byMenu};
    }

    // --- Dialogs ------------------------------------------------------------------------------

    // When a dialog closes, a desktop gives the activation back to the main window; the
    // offscreen platform leaves no window active, and then a click would focus nothing.
    void BackToTheMainWindow()
    {
        testing_support::processEvents();
        if (QApplication::activeWindow() != Main()) {
            Main()->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(Main()));
        }
    }

    // The user types the file's path into the dialog's name field and confirms it.
    static void ChooseFile(QFileDialog *dialog, const QString &path)
    {
        auto *name = dialog->findChild<QLineEdit *>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        name->setText(path);
        if (dialog->selectedFiles() != QStringList{path}) {
            ADD_FAILURE() << "the dialog chose "
                          << dialog->selectedFiles().join(", ").toStdString();
            static_cast<QDialog *>(dialog)->reject();
            return;
        }
        static_cast<QDialog *>(dialog)->accept();
    }
    // File > Open with the file chosen in the dialog.
    CDocument *OpenThroughTheDialog(const QString &path)
    {
        const std::size_t before = Main()->GetChildFrames().size();
        bool shown = false;
        testing_support::onNextModal([&](QWidget *modal) {
            auto *dialog = qobject_cast<QFileDialog *>(modal);
            ASSERT_NE(dialog, nullptr);
            shown = true;
            ChooseFile(dialog, path);
        });
        EXPECT_TRUE(Choose("&File", "&Open..."));
        EXPECT_TRUE(shown);
        BackToTheMainWindow();
        if (Main()->GetChildFrames().size() == before)
            return nullptr;
        CMDIChildWnd *active = Main()->MDIGetActive();
        return active ? active->GetActiveDocument() : nullptr;
    }
    // Runs the Options sheet from the View menu; the action works on it while it is shown.
    void RunOptions(const std::function<void(COptions &)> &action)
    {
        bool ran = false;
        OnNextOptionsSheet(
            [&](COptions &sheet) {
                action(sheet);
                if (sheet.isVisible())
                    static_cast<QDialog &>(sheet).reject();
            },
            &ran);
        EXPECT_TRUE(Choose("&View", "&Options..."));
        BackToTheMainWindow();
        EXPECT_TRUE(ran);
    }
    static void ClickCheck(QCheckBox *box)
    {
        ASSERT_NE(box, nullptr);
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
    }
    static QPushButton *OkButton(COptions &sheet)
    {
        for (QPushButton *button : sheet.findChildren<QPushButton *>())
            if (button->text() == "OK")
                return button;
        return nullptr;
    }
    // File > Print: the print dialog comes up, and the user cancels it.
    void PrintDialogCancelled()
    {
        bool dialog = false;
        testing_support::onNextModal([&](QWidget *modal) {
            dialog = modal->inherits("QPrintDialog");
            static_cast<QDialog *>(modal)->reject();
        });
        EXPECT_TRUE(Choose("&File", "&Print..."));
        EXPECT_TRUE(dialog);
        BackToTheMainWindow();
    }
    // File > Print Preview: the preview comes up with its pages, and the user closes it.
    int PreviewPages()
    {
        int pages = -1;
        testing_support::countNextPreviewPages(pages);
        EXPECT_TRUE(Choose("&File", "Print Pre&view"));
        BackToTheMainWindow();
        return pages;
    }
    // Prints the view to PDF through its own print loop; the pages' pictures.
    static QStringList PrintToPdf(CView *view, const char *name)
    {
        const testing_support::PrintedPages pages = testing_support::PrintToPngPages(view, name);
        EXPECT_TRUE(pages.ok()) << pages.error.toStdString();
        return pages.pngs;
    }
    // PrintToPdf with every page slowed (a job of two pages or more shows its progress
    // dialog): the keyboard focus, the frame's active view and the main window's activation
    // come back to where they were, once what the job's end left queued has run.
    QStringList SlowPrintToPdf(CDocument *doc, CView *view, const char *name)
    {
        QWidget *focus = QApplication::focusWidget();
        CView *active = Frame(doc)->GetActiveView();
        EXPECT_NE(focus, nullptr);
        EXPECT_EQ(QApplication::activeWindow(), Main());
        QStringList pages;
        bool progress = false;
        {
            testing_support::ScopedSlowPrint slow;
            pages = PrintToPdf(view, name);
            progress = slow.TakeProgressShown();
        }
        EXPECT_EQ(progress, pages.size() > 1);
        const auto back = [&] {
            return QApplication::activeWindow() == Main() && QApplication::focusWidget() == focus &&
                   Frame(doc)->GetActiveView() == active;
        };
        EXPECT_TRUE(QTest::qWaitFor(back, 5000))
            << "focus "
            << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className()
                                            : "none");
        return pages;
    }
    // Makes the view the one the keyboard and the commands go to, by a click into it.
    void ClickInto(QWidget *widget, QPoint at = QPoint(5, 5))
    {
        QTest::mouseClick(widget, Qt::LeftButton, {}, at);
        testing_support::processEvents();
        Main()->UpdateCmdUI();
    }

    QStringList FolderEntries() const
    {
        return QDir(QString::fromStdString(m_dir.path())).entryList(QDir::Files, QDir::Name);
    }
};

TEST_F(KinoraScenario, AUsersSession)
{
    const Clock::time_point started = Clock::now();
    // A dialog that nobody answers would wait for ever: the process ends instead.
    testing_support::ScopedAlarm alarm(240);
    std::string vicon, dec, fp;
    ASSERT_NO_FATAL_FAILURE(testing_support::corpusFile("c3d/Vicon.c3d", vicon));
    ASSERT_NO_FATAL_FAILURE(testing_support::corpusFile("c3d/DEC_integer.c3d", dec));
    ASSERT_NO_FATAL_FAILURE(testing_support::corpusFile("c3d/FP_Type3.c3d", fp));
    if (vicon.empty() || dec.empty() || fp.empty())
        return; // skipped: the corpus is not there
    // Copies in the test's folder, so that Save can be shown to leave them alone.
    const std::string viconBytes = testing_support::readFile(vicon);
    const QString viconPath = QString::fromStdString(m_dir.write("Vicon.c3d", viconBytes));
    const QString decPath =
        QString::fromStdString(m_dir.write("DEC_integer.c3d", testing_support::readFile(dec)));
    const QString fpPath =
        QString::fromStdString(m_dir.write("FP_Type3.c3d", testing_support::readFile(fp)));
    const QString gcdPath = QString::fromStdString(
        m_dir.write("walk.gcd", testing_support::GcdBuilder("#!DST-2.0 GCD-1.0 scenario")
                                    .ramp("!LeftKneeAngles-3", 60, 3)
                                    .text("NOTES", {"first trial", "second trial"})
                                    .ramp("!RightHipAngles-2", 60, 2)
                                    .str()));
    const QString prmPath = QString::fromStdString(
        m_dir.write("Vicon.prm", kinora_test::CutParameterSection(viconBytes)));

    // --- Start as main() does, with a C3D file on the command line ------------------------
    // (read while the windows start, as main() has it read)
    std::string programName = "kinora", fileArgument = viconPath.toStdString();
    char *argv[] = {programName.data(), fileArgument.data(), nullptr};
    PrereadCommandLineFile(2, argv);
    ASSERT_TRUE(Start({viconPath}));
    ASSERT_TRUE(Main()->isVisible());
    {
        // The file's window opens as large as its tree and plots need, as far as the main
        // window has room.
        ASSERT_EQ(Main()->GetChildFrames().size(), 1u);
        CMDIChildWnd *frame = Main()->GetChildFrames().front();
        QMdiSubWindow *sub = frame->GetSubWindow();
        const QSize area = Main()->GetMDIClient()->viewport()->size();
        const QSize form = CC3dDataView::FormSize(frame->font());
        const QSize decoration = sub->size() - frame->size();
        ASSERT_GT(area.width(), 300);
        const int handle = static_cast<CC3dChildFrame *>(frame)->m_wndSplitter.handleWidth();
        EXPECT_EQ(sub->width(), std::min(area.width(), CC3dChildFrame::kTreeWidth + handle +
                                                           form.width() + decoration.width()))
            << "in " << area.width() << "x" << area.height();
        EXPECT_EQ(sub->height(), std::min(area.height(), form.height() + decoration.height()));
        EXPECT_TRUE(QRect(QPoint(), area).contains(sub->geometry()));
        testing_support::SaveScreenshot(Main(), "kinora-scenario-01-started");
    }
    Main()->resize(1280, 860);
    Main()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Main()));
    testing_support::processEvents();
    ASSERT_EQ(Main()->GetChildFrames().size(), 1u);
    auto *c3d = dynamic_cast<CC3dDoc *>(Main()->GetChildFrames().front()->GetActiveDocument());
    ASSERT_NE(c3d, nullptr);
    EXPECT_EQ(Main()->windowTitle(), "Kinora - Vicon.c3d");
    QMdiSubWindow *c3dWindow = Window(c3d);
    EXPECT_TRUE(Main()->GetMDIClient()->viewport()->rect().contains(c3dWindow->geometry()));
    // The window opens with the tree and an empty table.
    ASSERT_NE(dynamic_cast<CC3dListView *>(RightPane(c3d)), nullptr);
    EXPECT_EQ(static_cast<CC3dListView *>(RightPane(c3d))->GetListCtrl().GetItemCount(), 0);
    QTreeWidget &c3dTree = Tree(c3d);
    ASSERT_EQ(c3dTree.topLevelItemCount(), 4 + 9);

    // The user makes the window as large as the main window's area.
    c3dWindow->showMaximized();
    ExpectMaximised(c3d);
    EXPECT_EQ(Main()->windowTitle(), "Kinora - [Vicon.c3d]");
    const int c3dWidth = RightPane(c3d)->width();
    ASSERT_GT(c3dWidth, 700);

    // --- The C3D tree through every kind of pane and back -----------------------------------
    QTreeWidgetItem *header = TopItem(c3dTree, "Header Information");
    QTreeWidgetItem *events = TopItem(c3dTree, "Events");
    QTreeWidgetItem *channel = TopItem(c3dTree, "Analog Data")->child(0);
    QTreeWidgetItem *channel2 = TopItem(c3dTree, "Analog Data")->child(1);
    QTreeWidgetItem *point = TopItem(c3dTree, "Video Data")->child(0);
    QTreeWidgetItem *pointGroup = TopItem(c3dTree, "POINT");
    QTreeWidgetItem *labels = Child(pointGroup, "LABELS");
    ASSERT_TRUE(header && events && channel && channel2 && point && pointGroup && labels);
    {
        SCOPED_TRACE("C3D tree walk");
        ClickAndExpectPane(c3d, header, Is<CC3dListView>(), c3dWidth);
        CListCtrl &table = static_cast<CC3dListView *>(RightPane(c3d))->GetListCtrl();
        ASSERT_EQ(table.GetItemCount(), 13);
        EXPECT_EQ(table.GetItemText(1, 0), "Number of Markers");
        EXPECT_EQ(table.GetItemText(1, 1), "51");
        EXPECT_EQ(table.GetItemText(10, 1), "PC Format");
        testing_support::SaveScreenshot(Main(), "kinora-scenario-02-header");
        // The table prints as it is shown, and the pane keeps its width.
        testing_support::ExpectPrintedTable(
            testing_support::PrintToPngPages(RightPane(c3d), "kinora-scenario-02-header-print"),
            table, 1);
        EXPECT_EQ(RightPane(c3d)->width(), c3dWidth);

        ClickAndExpectPane(c3d, events, Is<CC3dListView>(), c3dWidth);
        CListCtrl &eventTable = static_cast<CC3dListView *>(RightPane(c3d))->GetListCtrl();
        EXPECT_EQ(eventTable.GetColumnCount(), 3);
        EXPECT_EQ(eventTable.GetItemCount(), int(c3d->GetC3d().GetEvents().size()));
        EXPECT_EQ(c3d->GetSelKind(), SEL_EVENTS);

        ClickAndExpectPane(c3d, channel, Is<CC3dDataView>(), c3dWidth);
        EXPECT_EQ(c3d->GetSelKind(), SEL_ANALOG);
        EXPECT_EQ(c3d->GetFirst(), 0);
        EXPECT_EQ(c3d->GetLast(), c3d->GetRecordLength() - 1);
        testing_support::SaveScreenshot(Main(), "kinora-scenario-03-channel");

        // Another record keeps the same plot view and only refills it.
        CView *plots = RightPane(c3d);
        ClickAndExpectPane(c3d, point, Is<CC3dDataView>(), c3dWidth);
        EXPECT_EQ(RightPane(c3d), plots);
        EXPECT_EQ(c3d->GetSelKind(), SEL_POINT);
        EXPECT_EQ(c3d->GetLast(), c3d->GetC3d().GetFrameCount() - 1);

        ClickAndExpectPane(c3d, pointGroup, Is<CC3dGroupView>(), c3dWidth);
        EXPECT_EQ(
            static_cast<QLineEdit *>(static_cast<CC3dGroupView *>(RightPane(c3d))->GetDlgItem(1001))
                ->text(),
            "POINT");
        testing_support::SaveScreenshot(Main(), "kinora-scenario-04-group");

        ClickAndExpectPane(c3d, labels, Is<CC3dPrmView>(), c3dWidth);
        EXPECT_GT(static_cast<CC3dPrmView *>(RightPane(c3d))->m_listValues->GetItemCount(), 0);

        ClickAndExpectPane(c3d, channel, Is<CC3dDataView>(), c3dWidth);
        ClickAndExpectPane(c3d, pointGroup, Is<CC3dGroupView>(), c3dWidth);
        ClickAndExpectPane(c3d, header, Is<CC3dListView>(), c3dWidth);
        EXPECT_EQ(static_cast<CC3dListView *>(RightPane(c3d))->GetListCtrl().GetItemCount(), 13);
    }

    // --- A channel's plots zoomed and dragged -------------------------------------------------
    ASSERT_NO_FATAL_FAILURE(ClickAndExpectPane(c3d, channel, Is<CC3dDataView>(), c3dWidth));
    auto *c3dPlots = dynamic_cast<CC3dDataView *>(RightPane(c3d));
    ASSERT_NE(c3dPlots, nullptr);
    const int samples = c3d->GetRecordLength();
    ASSERT_GT(samples, 200);
    {
        SCOPED_TRACE("C3D zoom and drag");
        // The menu's zoom commands, as the user chooses them.
        EXPECT_TRUE(MenuEnabled("&View", "Zoom &In Vertically"));
        EXPECT_FALSE(Checked("&View", "Zoom &In Vertically"));
        EXPECT_TRUE(Checked("&View", "&Plots"));
        ASSERT_TRUE(Choose("&View", "Zoom I&n Horizontally"));
        int first = 0, last = samples - 1;
        int q = (last - first) / 4;
        first += q;
        last -= q;
        EXPECT_EQ(c3d->GetFirst(), first);
        EXPECT_EQ(c3d->GetLast(), last);
        ASSERT_TRUE(Choose("&View", "Zoom I&n Horizontally"));
        q = (last - first) / 4;
        first += q;
        last -= q;
        EXPECT_EQ(c3d->GetFirst(), first);
        EXPECT_EQ(c3d->GetLast(), last);

        // Vertical zoom narrows the value range the y axis shows.
        c3dPlots->m_wndPlot.repaint();
        ASSERT_EQ(c3d->GetYLabels().size(), 2);
        const double spanBefore = c3d->GetYLabels()[0].toDouble() - c3d->GetYLabels()[1].toDouble();
        ASSERT_TRUE(Choose("&View", "Zoom &In Vertically"));
        EXPECT_FLOAT_EQ(c3d->GetZoom(), 2.0f);
        c3dPlots->m_wndPlot.repaint();
        const double spanAfter = c3d->GetYLabels()[0].toDouble() - c3d->GetYLabels()[1].toDouble();
        EXPECT_NEAR(spanAfter, spanBefore / 2, std::abs(spanBefore) * 1e-4);
        testing_support::SaveScreenshot(Main(), "kinora-scenario-05-channel-zoomed");

        // The visible window dragged along the strip to its right end.
        QWidget *bar = &c3dPlots->m_wndRangeBar;
        const double k = double(bar->width()) / (samples - 1);
        const int y = bar->height() / 2;
        const QPoint grab(int(k * (first + last) / 2), y);
        const int span = last - first;
        QTest::mousePress(bar, Qt::LeftButton, {}, grab);
        for (int x = grab.x(); x < bar->width(); x += 20)
            QTest::mouseMove(bar, QPoint(x, y));
        QTest::mouseMove(bar, QPoint(bar->width() - 1, y));
        QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(bar->width() - 1, y));
        testing_support::processEvents();
        EXPECT_EQ(c3d->GetLast(), samples - 1);
        EXPECT_NEAR(c3d->GetLast() - c3d->GetFirst(), span, 2.0 / k + 2);
        EXPECT_GT(c3d->GetFirst(), first);
        testing_support::SaveScreenshot(Main(), "kinora-scenario-06-channel-dragged");

        // Zoom out horizontally: the left end halves, the right one stays at the end.
        const int draggedFirst = c3d->GetFirst();
        ASSERT_TRUE(Choose("&View", "Zoom O&ut Horizontally"));
        EXPECT_EQ(c3d->GetFirst(), draggedFirst / 2 <= 1 ? 0 : draggedFirst / 2);
        EXPECT_EQ(c3d->GetLast(), samples - 1);
        ASSERT_TRUE(Choose("&View", "Zoom &Out Vertically"));
        EXPECT_FLOAT_EQ(c3d->GetZoom(), 1.0f);

        // A marker's five plots are taller than the pane: the wheel on the trackbar scrolls them.
        ASSERT_NO_FATAL_FAILURE(Click(c3dTree, point));
        ASSERT_EQ(RightPane(c3d), c3dPlots);
        testing_support::processEvents();
        c3dPlots->m_wndPlot.repaint();
        CSliderCtrl &scroll = c3dPlots->m_wndScroll;
        ASSERT_TRUE(scroll.isVisible());
        ASSERT_GT(scroll.maximum(), 0);
        EXPECT_EQ(scroll.value(), 0);
        const QImage top = c3dPlots->m_wndPlot.grab().toImage();
        const QPoint middle = scroll.rect().center();
        QWheelEvent wheel(QPointF(middle), QPointF(scroll.mapToGlobal(middle)), QPoint(),
                          QPoint(0, -120 * 3), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                          false);
        QApplication::sendEvent(&scroll, &wheel);
        testing_support::processEvents();
        EXPECT_GT(scroll.value(), 0);
        EXPECT_NE(c3dPlots->m_wndPlot.grab().toImage(), top);
        testing_support::SaveScreenshot(Main(), "kinora-scenario-07-marker-scrolled");
    }

    // --- Copy: Ctrl+C where the focus is and Edit > Copy put the same on the clipboard ---------
    {
        SCOPED_TRACE("C3D copy");
        // The marker's plots: the user clicks into them, then copies.
        ClickInto(&c3dPlots->m_wndPlot, QPoint(30, 30));
        EXPECT_EQ(Frame(c3d)->GetActiveView(), c3dPlots);
        EXPECT_TRUE(MenuEnabled("&Edit", "&Copy"));
        auto [byKey, byMenu] = CopyByKeyAndByMenu(&c3dPlots->m_wndPlot);
        EXPECT_EQ(byMenu.image.size(), QSize(510, 1070));
        EXPECT_EQ(byKey.image.size(), QSize(510, 1070));
        EXPECT_TRUE(byKey == byMenu);

        // Stepping from marker to marker in the tree, where the focus then stays: the plots are
        // kept, and Ctrl+C copies the marker shown, as Edit > Copy does.
        QTreeWidgetItem *point2 = TopItem(c3dTree, "Video Data")->child(1);
        ASSERT_NE(point2, nullptr);
        ASSERT_NO_FATAL_FAILURE(Click(c3dTree, point2));
        ASSERT_EQ(RightPane(c3d), c3dPlots);
        ASSERT_TRUE(c3dTree.hasFocus());
        EXPECT_TRUE(MenuEnabled("&Edit", "&Copy"));
        EXPECT_TRUE(MenuEnabled("&View", "Set &Vertical Range..."));
        std::tie(byKey, byMenu) = CopyByKeyAndByMenu(&c3dTree);
        EXPECT_EQ(byKey.image.size(), QSize(510, 1070));
        EXPECT_TRUE(byKey == byMenu);
        ClickInto(&c3dPlots->m_wndPlot, QPoint(30, 30));
        const Clip fromThePlots = CopyByKeyAndByMenu(&c3dPlots->m_wndPlot).first;
        EXPECT_EQ(fromThePlots.image, byKey.image);

        // The channel again, chosen in the tree, where the focus then stays: the channel's
        // picture both ways.
        ASSERT_NO_FATAL_FAILURE(Click(c3dTree, channel));
        ASSERT_EQ(RightPane(c3d), c3dPlots);
        Main()->UpdateCmdUI();
        std::tie(byKey, byMenu) = CopyByKeyAndByMenu(&c3dTree);
        EXPECT_EQ(byKey.image.size(), QSize(510, 250));
        EXPECT_TRUE(byKey == byMenu)
            << "key: " << byKey.text.toStdString() << " " << byKey.image.width() << "x"
            << byKey.image.height() << ", menu: " << byMenu.text.toStdString() << " "
            << byMenu.image.width() << "x" << byMenu.image.height();

        // The channel's plots: a 510 x 250 picture both ways.
        ClickInto(&c3dPlots->m_wndPlot, QPoint(30, 30));
        std::tie(byKey, byMenu) = CopyByKeyAndByMenu(&c3dPlots->m_wndPlot);
        EXPECT_EQ(byMenu.image.size(), QSize(510, 250));
        EXPECT_TRUE(byKey == byMenu);
        byMenu.image.save(testing_support::ScreenshotDir() + "/kinora-scenario-08-copied.png");

        // Two rows of the header table: the key copies the rows as the menu does.
        ASSERT_NO_FATAL_FAILURE(ClickAndExpectPane(c3d, header, Is<CC3dListView>(), c3dWidth));
        CListCtrl &table = static_cast<CC3dListView *>(RightPane(c3d))->GetListCtrl();
        QRect row1, row2;
        ASSERT_TRUE(table.GetItemRect(1, &row1, LVIR_BOUNDS));
        ASSERT_TRUE(table.GetItemRect(2, &row2, LVIR_BOUNDS));
        QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, QPoint(10, row1.center().y()));
        QTest::mouseClick(table.viewport(), Qt::LeftButton, Qt::ControlModifier,
                          QPoint(10, row2.center().y()));
        testing_support::processEvents();
        ASSERT_EQ(table.GetSelectedCount(), 2);
        ASSERT_EQ(Frame(c3d)->GetActiveView(), RightPane(c3d));
        std::tie(byKey, byMenu) = CopyByKeyAndByMenu(table.viewport());
        const QString rows = "Number of Markers  51\r\nAnalog Channels  38\r\n";
        EXPECT_EQ(byMenu.text, rows);
        EXPECT_EQ(byKey.text, rows);
    }

    // --- Printing, from the tree and from the plots, to PDF -----------------------------------
    {
        SCOPED_TRACE("C3D print");
        // With a channel chosen in the tree, the tree prints its plots.
        ASSERT_NO_FATAL_FAILURE(ClickAndExpectPane(c3d, channel, Is<CC3dDataView>(), c3dWidth));
        c3dPlots = static_cast<CC3dDataView *>(RightPane(c3d)); // a new view after the table
        ASSERT_NO_FATAL_FAILURE(Click(c3dTree, channel));       // the focus back in the tree
        ASSERT_EQ(Frame(c3d)->GetActiveView(), TreeView(c3d));
        EXPECT_TRUE(MenuEnabled("&File", "&Print..."));
        EXPECT_TRUE(MenuEnabled("&File", "Print Pre&view"));
        PrintDialogCancelled();
        EXPECT_EQ(PreviewPages(), 1);
        QStringList pages = SlowPrintToPdf(c3d, TreeView(c3d), "kinora-scenario-09-tree-print");
        ASSERT_EQ(pages.size(), 1);
        EXPECT_GT(BluePixels(QImage(pages[0])), 200);

        // The marker's plots from the plot view: five plots over two pages, a job long enough
        // for its progress dialog.
        ASSERT_NO_FATAL_FAILURE(Click(c3dTree, point));
        ClickInto(&c3dPlots->m_wndPlot, QPoint(30, 30));
        ASSERT_EQ(Frame(c3d)->GetActiveView(), c3dPlots);
        EXPECT_TRUE(MenuEnabled("&File", "&Print..."));
        PrintDialogCancelled();
        const int previewed = PreviewPages();
        pages = SlowPrintToPdf(c3d, c3dPlots, "kinora-scenario-10-plot-print");
        ASSERT_GE(pages.size(), 2);
        EXPECT_EQ(previewed, pages.size());
        EXPECT_GT(BluePixels(QImage(pages[0])), 200); // X, Y and Z in blue

        // A group chosen: nothing to print from the tree.
        ASSERT_NO_FATAL_FAILURE(ClickAndExpectPane(c3d, pointGroup, Is<CC3dGroupView>(), c3dWidth));
        ASSERT_NO_FATAL_FAILURE(Click(c3dTree, pointGroup));
        ASSERT_EQ(Frame(c3d)->GetActiveView(), TreeView(c3d));
        CPrintInfo info;
        info.m_bDirect = TRUE;
        EXPECT_FALSE(TreeView(c3d)->OnPreparePrinting(&info));
    }

    // --- Save writes nothing and says so -----------------------------------------------------
    {
        SCOPED_TRACE("C3D save");
        const QStringList filesBefore = FolderEntries();
        m_messages.entries.clear();
        EXPECT_TRUE(Choose("&File", "&Save"));
        EXPECT_EQ(m_messages.texts(),
                  (std::vector<std::string>{"This feature has not been implemented"}));
        // Save As onto the file itself, which the dialog offers: the user confirms replacing it.
        QString offered, question;
        testing_support::onNextModal([&](QWidget *modal) {
            auto *dialog = qobject_cast<QFileDialog *>(modal);
            ASSERT_NE(dialog, nullptr);
            offered = dialog->selectedFiles().value(0);
            testing_support::onNextModal(
                [&](QWidget *box) {
                    auto *replace = qobject_cast<QMessageBox *>(box);
                    ASSERT_NE(replace, nullptr);
                    question = replace->text();
                    replace->button(QMessageBox::Yes)->click();
                },
                3000);
            static_cast<QDialog *>(dialog)->accept();
        });
        EXPECT_TRUE(Choose("&File", "Save &As..."));
        BackToTheMainWindow();
        EXPECT_EQ(offered, viconPath);
        EXPECT_TRUE(question.contains("already exists")) << question.toStdString();
        EXPECT_EQ(m_messages.texts(),
                  (std::vector<std::string>{"This feature has not been implemented",
                                            "This feature has not been implemented"}));
        EXPECT_EQ(FolderEntries(), filesBefore);
        EXPECT_EQ(testing_support::readFile(viconPath.toStdString()), viconBytes);
        EXPECT_FALSE(c3d->IsModified());
        EXPECT_EQ(Main()->GetChildFrames().size(), 1u); // the window stays
    }

    // --- Options: the C3D page's Plots off and on, a colour -----------------------------------
    {
        SCOPED_TRACE("C3D options");
        ASSERT_NO_FATAL_FAILURE(ClickAndExpectPane(c3d, channel, Is<CC3dDataView>(), c3dWidth));
        RunOptions([&](COptions &sheet) {
            sheet.SetActivePage(2);
            testing_support::processEvents();
            auto *plots = static_cast<QCheckBox *>(sheet.m_pageC3d.GetDlgItem(1006));
            ASSERT_TRUE(plots->isChecked());
            ClickCheck(plots);
            QTest::mouseClick(sheet.GetApplyButton(), Qt::LeftButton);
            testing_support::processEvents();
            // Behind the sheet the window shows the channel's samples as a table.
            ExpectPane(c3d, Is<CC3dListView>(), c3dWidth);
            EXPECT_EQ(static_cast<CC3dListView *>(RightPane(c3d))->GetListCtrl().GetItemCount(),
                      c3d->GetC3d().GetFrameCount());
            EXPECT_EQ(sheet.GetCancelButton()->text(), "Close");
            testing_support::SaveScreenshot(Main(), "kinora-scenario-11-options-plots-off");
            ClickCheck(plots);
            // And a colour: the plots' background.
            sheet.SetActivePage(0);
            testing_support::processEvents();
            CPropColors &colours = sheet.m_pageColors;
            QListWidgetItem *background = colours.m_listElements->item(1);
            ASSERT_EQ(background->text(), "Waveform Background");
            QTest::mouseClick(colours.m_listElements->viewport(), Qt::LeftButton, {},
                              colours.m_listElements->visualItemRect(background).center());
            testing_support::onNextModal([](QWidget *modal) {
                auto *dialog = qobject_cast<QColorDialog *>(modal);
                ASSERT_NE(dialog, nullptr);
                dialog->setCurrentColor(QColor(250, 240, 200));
                dialog->accept();
            });
            QTest::mouseClick(colours.m_btnColor, Qt::LeftButton);
            testing_support::processEvents();
            QPushButton *ok = OkButton(sheet);
            ASSERT_NE(ok, nullptr);
            QTest::mouseClick(ok, Qt::LeftButton);
        });
        EXPECT_TRUE(m_app->GetC3dOptions().plots);
        EXPECT_EQ(m_app->GetColors()[1], RGB(250, 240, 200));
        ExpectPane(c3d, Is<CC3dDataView>(), c3dWidth);
        c3dPlots = dynamic_cast<CC3dDataView *>(RightPane(c3d));
        ASSERT_NE(c3dPlots, nullptr);
        EXPECT_EQ(c3dPlots->m_wndPlot.grab().toImage().pixelColor(2, 2), QColor(250, 240, 200));
        EXPECT_TRUE(Checked("&View", "&Plots"));
        testing_support::SaveScreenshot(Main(), "kinora-scenario-12-options-colour");

        // The same switch from the View menu.
        ASSERT_TRUE(Choose("&View", "&Plots"));
        ExpectPane(c3d, Is<CC3dListView>(), c3dWidth);
        EXPECT_FALSE(Checked("&View", "&Plots"));
        ASSERT_TRUE(Choose("&View", "&Plots"));
        ExpectPane(c3d, Is<CC3dDataView>(), c3dWidth);
        EXPECT_TRUE(Checked("&View", "&Plots"));
    }

    // --- Two more C3D files through the open dialog -------------------------------------------
    {
        SCOPED_TRACE("DEC file");
        auto *doc = dynamic_cast<CC3dDoc *>(OpenThroughTheDialog(decPath));
        ASSERT_NE(doc, nullptr);
        EXPECT_EQ(m_app->GetProfileString("Settings", "StartDir"),
                  QString::fromStdString(m_dir.path()) + "/");
        // The window before it is maximised: so is the new one, over the whole area.
        ExpectMaximised(doc);
        const int width = RightPane(doc)->width();
        QTreeWidget &tree = Tree(doc);
        ASSERT_NO_FATAL_FAILURE(ClickAndExpectPane(doc, TopItem(tree, "Header Information"),
                                                   Is<CC3dListView>(), width));
        CListCtrl &table = static_cast<CC3dListView *>(RightPane(doc))->GetListCtrl();
        EXPECT_EQ(table.GetItemText(10, 1), "DEC Format");
        EXPECT_EQ(table.GetItemText(12, 1), "Integer");
        ASSERT_NO_FATAL_FAILURE(ClickAndExpectPane(doc, TopItem(tree, "Video Data")->child(0),
                                                   Is<CC3dDataView>(), width));
        testing_support::SaveScreenshot(Main(), "kinora-scenario-13-dec-marker");
    }
    {
        SCOPED_TRACE("FP_Type3 file");
        auto *doc = dynamic_cast<CC3dDoc *>(OpenThroughTheDialog(fpPath));
        ASSERT_NE(doc, nullptr);
        // The window before it is maximised: so is the new one, over the whole area.
        ExpectMaximised(doc);
        const int width = RightPane(doc)->width();
        QTreeWidget &tree = Tree(doc);
        ASSERT_NO_FATAL_FAILURE(ClickAndExpectPane(doc, TopItem(tree, "Analog Data")->child(0),
                                                   Is<CC3dDataView>(), width));
        auto *view = static_cast<CC3dDataView *>(RightPane(doc));
        // Zoomed in as far as it goes: the range narrows by a quarter at each end while the
        // strip allows, and the frame axis still paints when less than a frame shows.
        for (int i = 0; i < 3; ++i) {
            view->m_wndRangeBar.repaint(); // the strip sets the smallest span it can show
            int first = doc->GetFirst(), last = doc->GetLast();
            const int q = (last - first) / 4;
            if (last - first > 1 && last - first - 2 * q >= doc->GetMinSpan()) {
                first += q;
                last -= q;
            }
            EXPECT_TRUE(Choose("&View", "Zoom I&n Horizontally"));
            EXPECT_EQ(doc->GetFirst(), first);
            EXPECT_EQ(doc->GetLast(), last);
        }
        EXPECT_LT(doc->GetLast() - doc->GetFirst(), doc->GetRecordLength() - 1);
        EXPECT_FALSE(view->m_wndXAxis.grab().isNull());
        EXPECT_FALSE(view->m_wndPlot.grab().isNull());
        testing_support::SaveScreenshot(Main(), "kinora-scenario-14-fp-channel-zoomed");
    }

    // --- A DST file through the open dialog ----------------------------------------------------
    auto *dst = dynamic_cast<CDstDoc *>(OpenThroughTheDialog(gcdPath));
    ASSERT_NE(dst, nullptr);
    {
        SCOPED_TRACE("DST tree walk");
        ExpectMaximised(dst);
        EXPECT_EQ(Main()->windowTitle(), "Kinora - [walk.gcd]");
        QTreeWidget &tree = Tree(dst);
        QTreeWidgetItem *root = tree.topLevelItem(0);
        ASSERT_NE(root, nullptr);
        ASSERT_EQ(root->childCount(), 3);
        const int width = RightPane(dst)->width();
        ASSERT_GT(width, 700);
        const struct
        {
            QTreeWidgetItem *item;
            std::function<bool(QWidget *)> kind;
        } steps[] = {{root, Is<CDstListView>()},           {root->child(0), Is<CDstDataView>()},
                     {root->child(1), Is<CDstListView>()}, {root->child(2), Is<CDstDataView>()},
                     {root, Is<CDstListView>()},           {root->child(0), Is<CDstDataView>()}};
        int step = 0;
        for (const auto &s : steps) {
            SCOPED_TRACE(step++);
            ASSERT_NO_FATAL_FAILURE(ClickAndExpectPane(dst, s.item, s.kind, width));
        }
        testing_support::SaveScreenshot(Main(), "kinora-scenario-15-dst-plots");

        // Zoom and drag in the plots.
        auto *plots = static_cast<CDstDataView *>(RightPane(dst));
        ASSERT_EQ(dst->GetFirstSample(), 0);
        ASSERT_EQ(dst->GetLastSample(), 59);
        ASSERT_TRUE(Choose("&View", "Zoom I&n Horizontally"));
        EXPECT_EQ(dst->GetFirstSample(), 14);
        EXPECT_EQ(dst->GetLastSample(), 45);
        common::CSampleRangeBar &bar = *plots->m_pRangeBar;
        const QPoint middle = bar.rect().center();
        QTest::mousePress(&bar, Qt::LeftButton, {}, middle);
        EXPECT_TRUE(dst->IsDragging());
        for (int dx = 10; dx <= bar.width() / 5; dx += 10)
            QTest::mouseMove(&bar, middle + QPoint(dx, 0));
        QTest::mouseRelease(&bar, Qt::LeftButton, {}, middle + QPoint(bar.width() / 5, 0));
        testing_support::processEvents();
        EXPECT_FALSE(dst->IsDragging());
        EXPECT_GT(dst->GetFirstSample(), 14);
        EXPECT_EQ(dst->GetLastSample() - dst->GetFirstSample(), 31);
        ASSERT_TRUE(Choose("&View", "Zoom &In Vertically"));
        EXPECT_FLOAT_EQ(dst->GetZoom(), 2.0f);
        // The colour chosen in the options shows in the DST plots too.
        EXPECT_EQ(plots->m_pPlotPane->grab().toImage().pixelColor(2, 2), QColor(250, 240, 200));
        testing_support::SaveScreenshot(Main(), "kinora-scenario-16-dst-zoomed");

        // Plots off and on from the View menu, then from the Options sheet's DST page.
        ASSERT_TRUE(Choose("&View", "&Plots"));
        ExpectPane(dst, Is<CDstListView>(), width);
        EXPECT_FALSE(Checked("&View", "&Plots"));
        ASSERT_TRUE(Choose("&View", "&Plots"));
        ExpectPane(dst, Is<CDstDataView>(), width);
        for (bool on : {false, true}) {
            SCOPED_TRACE(on);
            RunOptions([&](COptions &sheet) {
                sheet.SetActivePage(1);
                testing_support::processEvents();
                auto *check = static_cast<QCheckBox *>(sheet.m_pageDst.GetDlgItem(1000));
                ASSERT_NE(check, nullptr);
                ASSERT_NE(check->isChecked(), on);
                ClickCheck(check);
                QTest::mouseClick(OkButton(sheet), Qt::LeftButton);
            });
            ExpectPane(dst, on ? Is<CDstDataView>() : Is<CDstListView>(), width);
            EXPECT_EQ(Checked("&View", "&Plots"), on);
        }
    }
    {
        SCOPED_TRACE("DST copy and print");
        auto *plots = dynamic_cast<CDstDataView *>(RightPane(dst));
        ASSERT_NE(plots, nullptr);
        ClickInto(plots->m_pPlotPane, QPoint(30, 30));
        ASSERT_EQ(Frame(dst)->GetActiveView(), plots);
        auto [byKey, byMenu] = CopyByKeyAndByMenu(plots->m_pPlotPane);
        EXPECT_EQ(byMenu.image.size(), QSize(510, 250)); // the first column alone
        EXPECT_TRUE(byKey == byMenu);

        QTreeWidget &tree = Tree(dst);
        ASSERT_NO_FATAL_FAILURE(Click(tree, tree.topLevelItem(0)->child(0)));
        ASSERT_EQ(Frame(dst)->GetActiveView(), TreeView(dst));
        std::tie(byKey, byMenu) = CopyByKeyAndByMenu(&tree);
        EXPECT_TRUE(byKey == byMenu)
            << "key: " << byKey.text.toStdString() << ", menu: " << byMenu.text.toStdString();

        EXPECT_TRUE(MenuEnabled("&File", "&Print..."));
        EXPECT_TRUE(MenuEnabled("&File", "Print Pre&view"));
        PrintDialogCancelled();
        EXPECT_EQ(PreviewPages(), 1);
        QStringList pages = PrintToPdf(TreeView(dst), "kinora-scenario-17-dst-tree-print");
        ASSERT_EQ(pages.size(), 1);
        EXPECT_GT(BluePixels(QImage(pages[0])), 200); // the tree prints its curves in blue
        ClickInto(plots->m_pPlotPane, QPoint(30, 30));
        ASSERT_EQ(Frame(dst)->GetActiveView(), plots);
        EXPECT_EQ(PreviewPages(), 1);
        pages = PrintToPdf(plots, "kinora-scenario-18-dst-plot-print");
        EXPECT_EQ(pages.size(), 1);

        m_messages.entries.clear();
        EXPECT_TRUE(Choose("&File", "&Save"));
        EXPECT_EQ(m_messages.texts(),
                  (std::vector<std::string>{"This feature has not been implemented"}));
    }

    // --- A PRM file --------------------------------------------------------------------------
    {
        SCOPED_TRACE("PRM file");
        auto *prm = dynamic_cast<CPrmDoc *>(OpenThroughTheDialog(prmPath));
        ASSERT_NE(prm, nullptr);
        ExpectMaximised(prm);
        QTreeWidget &tree = Tree(prm);
        EXPECT_EQ(tree.topLevelItemCount(), 9);
        const int width = RightPane(prm)->width();
        QTreeWidgetItem *group = TopItem(tree, "POINT");
        ASSERT_NO_FATAL_FAILURE(ClickAndExpectPane(prm, group, Is<CPrmListView>(), width));
        CListCtrl &table = static_cast<CPrmListView *>(RightPane(prm))->GetListCtrl();
        EXPECT_EQ(table.GetItemCount(), 4);
        EXPECT_EQ(table.GetItemText(0, 1), "POINT");
        ASSERT_NO_FATAL_FAILURE(
            ClickAndExpectPane(prm, Child(group, "LABELS"), Is<CPrmListView>(), width));
        EXPECT_EQ(table.GetItemText(0, 1), "LABELS");
        testing_support::SaveScreenshot(Main(), "kinora-scenario-19-prm");
        // Nothing in a PRM window copies: neither the menu nor the key.
        ASSERT_NO_FATAL_FAILURE(Click(tree, group));
        EXPECT_FALSE(MenuEnabled("&Edit", "&Copy"));
        auto [byKey, byMenu] = CopyByKeyAndByMenu(&tree);
        EXPECT_EQ(byMenu.text, kSentinel);
        EXPECT_TRUE(byKey == byMenu) << "key: " << byKey.text.toStdString();
    }

    // --- A broken C3D file leaves no window -------------------------------------------------
    {
        SCOPED_TRACE("broken files");
        const std::size_t windows = Main()->GetChildFrames().size();
        ASSERT_EQ(windows, 5u);
        // Cut inside its header; a file cut later opens with what it holds.
        const QString truncated =
            QString::fromStdString(m_dir.write("truncated.c3d", viconBytes.substr(0, 20)));
        const QString garbage =
            QString::fromStdString(m_dir.write("garbage.c3d", std::string(3000, '\x7f')));
        for (const QString &path : {truncated, garbage}) {
            SCOPED_TRACE(path.toStdString());
            m_messages.entries.clear();
            EXPECT_EQ(OpenThroughTheDialog(path), nullptr);
            EXPECT_EQ(Main()->GetChildFrames().size(), windows);
            EXPECT_EQ(m_app->GetDocManager()->GetOpenDocumentCount(), int(windows));
            // The reader ends such an open without a message of its own.
            EXPECT_TRUE(m_messages.entries.empty()) << m_messages.texts().front();
        }
    }

    // --- The Window menu with five windows open ---------------------------------------------
    {
        SCOPED_TRACE("Window menu");
        QMdiArea *area = Main()->GetMDIClient();
        const std::vector<CMDIChildWnd *> children = Main()->GetChildFrames();
        ASSERT_EQ(children.size(), 5u);
        // The window list names every window.
        QStringList listed;
        MenuItem("&Window", "&Cascade");
        for (QAction *popup : Main()->menuBar()->actions())
            if (popup->text() == "&Window")
                for (QAction *action : popup->menu()->actions())
                    if (action->isCheckable() && action->text().startsWith('&'))
                        listed << action->text();
        EXPECT_EQ(listed.size(), 5) << listed.join(", ").toStdString();

        ASSERT_TRUE(Choose("&Window", "&Tile"));
        testing_support::processEvents();
        const QRect viewport = area->viewport()->rect();
        std::vector<QRect> placed;
        for (CMDIChildWnd *child : children) {
            QMdiSubWindow *sub = child->GetSubWindow();
            EXPECT_TRUE(sub->isVisible());
            EXPECT_FALSE(sub->isMaximized());
            EXPECT_TRUE(viewport.contains(sub->geometry()));
            for (const QRect &other : placed)
                EXPECT_FALSE(other.intersects(sub->geometry()));
            placed.push_back(sub->geometry());
        }
        // The trees keep their width; the right panes take the rest.
        for (CDocument *doc : {static_cast<CDocument *>(c3d), static_cast<CDocument *>(dst)}) {
            CSplitterWnd *splitter = Splitter(doc);
            EXPECT_EQ(TreeView(doc)->width(), CC3dChildFrame::kTreeWidth);
            EXPECT_EQ(RightPane(doc)->width(),
                      splitter->width() - CC3dChildFrame::kTreeWidth - splitter->handleWidth());
            EXPECT_TRUE(RightPane(doc)->isVisible());
        }
        testing_support::SaveScreenshot(Main(), "kinora-scenario-20-tiled");

        ASSERT_TRUE(Choose("&Window", "&Cascade"));
        testing_support::processEvents();
        // Each window a step right of and below the one before, all of them visible.
        std::vector<QPoint> corners;
        for (QMdiSubWindow *sub : area->subWindowList()) {
            EXPECT_TRUE(sub->isVisible());
            EXPECT_FALSE(sub->isMaximized());
            corners.push_back(sub->pos());
        }
        ASSERT_EQ(corners.size(), 5u);
        std::sort(corners.begin(), corners.end(), [](QPoint a, QPoint b) { return a.x() < b.x(); });
        for (std::size_t i = 1; i < corners.size(); ++i) {
            EXPECT_GT(corners[i].x(), corners[i - 1].x());
            EXPECT_GT(corners[i].y(), corners[i - 1].y());
        }
        testing_support::SaveScreenshot(Main(), "kinora-scenario-21-cascaded");
        // The window chosen from the list becomes the active one.
        QAction *first = nullptr;
        MenuItem("&Window", "&Cascade");
        for (QAction *popup : Main()->menuBar()->actions())
            if (popup->text() == "&Window")
                for (QAction *action : popup->menu()->actions())
                    if (action->text() == "&1 " + children.front()->GetTitle())
                        first = action;
        ASSERT_NE(first, nullptr);
        first->trigger();
        testing_support::processEvents();
        EXPECT_EQ(Main()->MDIGetActive(), children.front());
    }

    // --- File > Exit ends the session ----------------------------------------------------------
    {
        SCOPED_TRACE("exit");
        QAction *exit = MenuItem("&File", "E&xit");
        ASSERT_NE(exit, nullptr);
        ASSERT_TRUE(exit->isEnabled());
        // As in main(): the event loop runs until the program ends it. A loop that does not end
        // is stopped after a while and the step fails.
        bool stoppedByTest = false;
        QTimer::singleShot(0, exit, [exit] { exit->trigger(); });
        QTimer::singleShot(10000, qApp, [&] {
            stoppedByTest = true;
            QCoreApplication::exit(1);
        });
        const int result = m_app->Run();
        EXPECT_FALSE(stoppedByTest) << "File > Exit did not end the event loop";
        EXPECT_EQ(result, 0);
        EXPECT_FALSE(Main()->isVisible());
        EXPECT_EQ(m_app->GetDocManager()->GetOpenDocumentCount(), 0);
        EXPECT_TRUE(Main()->GetChildFrames().empty());
        EXPECT_EQ(m_app->ExitInstance(), 0);

        // The profile holds what the user chose: the colour, the options, the recent files.
        const std::string kinoraKey = "Software\\Kvq\\Kinora\\";
        // In the user's INI file under the session's configuration folder.
        const std::string ini = Registry::fileOfKey(Hive::CurrentUser, kinoraKey + "View");
        EXPECT_EQ(ini.rfind(m_config.userFolder(), 0), 0u) << ini;
        EXPECT_NE(testing_support::readFile(ini).find("C3dShowEvents"), std::string::npos);
        EXPECT_EQ(Registry::getNumber(Hive::CurrentUser, kinoraKey + "Color", "Color01"),
                  RGB(250, 240, 200));
        EXPECT_EQ(Registry::getNumber(Hive::CurrentUser, kinoraKey + "View", "C3dPlots"), 1u);
        EXPECT_EQ(Registry::getNumber(Hive::CurrentUser, kinoraKey + "View", "DstPlots"), 1u);
        EXPECT_EQ(Registry::getString(Hive::CurrentUser, kinoraKey + "View", "C3dPlotSize"),
                  "2.000000");
        EXPECT_EQ(Registry::getString(Hive::CurrentUser, kinoraKey + "Recent File List", "File1"),
                  prmPath.toStdString());
        EXPECT_EQ(Registry::getString(Hive::CurrentUser, kinoraKey + "Settings", "StartDir"),
                  m_dir.path() + "/");
    }
    // Nothing the user did wrote into the data files' folder.
    EXPECT_EQ(testing_support::readFile(viconPath.toStdString()), viconBytes);
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - started).count();
    EXPECT_LT(seconds, 60) << "the session took " << seconds << " s";
}

} // namespace
