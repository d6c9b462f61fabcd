// One user's whole session with Stavlo in one application object, in the order a user works:
// start with a file, open another through File > Open, walk the tree through every kind of
// pane, zoom and drag the plots, copy by key and by menu, print, add, fill, rename and delete
// sections through their dialogs, apply the Options, save and save as (and read the files
// back), try a file that is no DST file and leave by File > Exit. Each step checks what the
// user sees: pane classes and sizes, command states, titles, the clipboard, the files written.
#include "stavlo/app/tests/StavloTestSupport.h"

#include "stavlo/app/CAddNumericDlg.h"
#include "stavlo/app/CDstDataView.h"
#include "stavlo/app/CEditNumericDlg.h"
#include "stavlo/app/COptions.h"
#include "stavlo/app/CSectionNameDlg.h"
#include "stavlo/app/CTextSectionDlg.h"
#include "stavlo/app/PlotPanes.h"
#include "stavlo/app/PlotRules.h"
#include "stavlo/app/Resource.h"

#include "common/CEditableListCtrl.h"
#include "common/CSampleRangeBar.h"
#include "kinora/models/CGcd.h"
#include "platform/base/NumberText.h"
#include "platform/base/Registry.h"
#include "platform/ui/CComboBox.h"

#include <QAction>
#include <QCheckBox>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QSplitterHandle>
#include <QTest>
#include <QTimer>

#include <cmath>

using namespace stavlo;
using namespace stavlo_test;
using testing_support::menuAction;
using testing_support::onNextModal;

namespace {

// A grid of 10 rows x 2 columns as a spreadsheet copies it: cell (r, c) is r x 10 + c + 0.25,
// except a spike of 500 at row 5, column 0.
std::string AnkleGrid()
{
    std::string grid;
    for (int r = 0; r < 10; ++r) {
        for (int c = 0; c < 2; ++c) {
            const double v = (r == 5 && c == 0) ? 500.0 : r * 10 + c + 0.25;
            grid += platform::formatFixed(v, 2) + (c == 0 ? "\t" : "\r\n");
        }
    }
    return grid;
}

// Menu, Enabled and Choose: the menu item the user chooses, its state brought up to date as a
// menu's opening does; Choose is false when the item is missing or disabled.
class StavloScenarioTest : public StavloTest, protected testing_support::FrameMenus
{
protected:
    StavloScenarioTest() : FrameMenus([this] { return Main(); }) {}
    // Clicks a tree item (0 the file, k section k - 1) as the user does.
    void ClickItem(CDstDoc *doc, int index)
    {
        platform::CTreeCtrl &tree = TreeOf(doc)->GetTreeCtrl();
        QTreeWidgetItem *item = testing_support::treeItem(tree, 0, index - 1);
        ASSERT_NE(item, nullptr) << index;
        testing_support::clickTreeItem(tree, item);
        ASSERT_EQ(tree.currentItem(), item);
    }
    // The right pane is of the kind asked, shown, as wide as before; the tree keeps its width.
    static void ExpectPane(CDstDoc *doc, bool plots, int width)
    {
        QWidget *pane = RightPane(doc);
        ASSERT_NE(pane, nullptr);
        if (plots)
            EXPECT_NE(dynamic_cast<CDstDataView *>(pane), nullptr) << "plots expected";
        else
            EXPECT_NE(Table(doc), nullptr) << "table expected";
        EXPECT_TRUE(pane->isVisible());
        EXPECT_EQ(pane->width(), width);
        EXPECT_GT(pane->height(), 100);
        EXPECT_EQ(TreeOf(doc)->width(), kTreeWidth);
        EXPECT_TRUE(TreeOf(doc)->isVisible());
        EXPECT_TRUE(FrameOf(doc)->m_wndSplitter.handle(1)->isVisible());
    }
    static CDstDataView *Plots(CDstDoc *doc)
    {
        return dynamic_cast<CDstDataView *>(RightPane(doc));
    }
    static void AnswerFileDialog(const std::string &path)
    {
        testing_support::answerFileDialog(QString::fromStdString(path));
    }
    static void SetClipboardSentinel() { SetClipboard("sentinel"); }
    static std::string ClipboardText() { return QApplication::clipboard()->text().toStdString(); }
    static QImage ClipboardImage() { return QApplication::clipboard()->image(); }
    void DoubleClickPlot(CDstDataView *view, Qt::MouseButton button, int sample)
    {
        QWidget *pane = view->m_pWaveform;
        const int x =
            SampleToX(sample, m_doc->GetFirstSample(), m_doc->GetLastSample(), 0, pane->width()) +
            1;
        QTest::mouseDClick(pane, button, {}, QPoint(x, pane->height() / 2));
        testing_support::processEvents();
    }
    int MdiWindows()
    {
        return static_cast<int>(Main()->findChild<QMdiArea *>()->subWindowList().size());
    }

    CDstDoc *m_doc = nullptr;
};

TEST_F(StavloScenarioTest, AUsersSession)
{
    testing_support::ScopedAlarm alarm(120);
    const std::string walk = WalkFile();
    const std::string hip =
        m_dir.write("hip.gcd", testing_support::GcdBuilder("#!DST-2.0 hip")
                                   .ramp("!Hip-3", 51, 3)
                                   .numeric("!KneeAvg-1 4", {{1, 0.5}, {2, 0.5}, {3, 0.5}}, 2)
                                   .str());

    // 1. Start as main() does, with a file on the command line.
    ASSERT_TRUE(Start({QString::fromStdString(walk)}));
    Main()->resize(1280, 800);
    Main()->show();
    testing_support::processEvents();
    ASSERT_EQ(m_app->GetOpenDocuments().size(), 1u);
    m_doc = m_app->GetOpenDocuments()[0];
    const QString app = Main()->GetTitle();
    EXPECT_EQ(Main()->windowTitle(), app + " - [walk.gcd]");
    EXPECT_TRUE(FrameOf(m_doc)->GetSubWindow()->isMaximized());
    // No section chosen yet: the table lists the header line and the title lines.
    ASSERT_NE(Table(m_doc), nullptr);
    EXPECT_EQ(Table(m_doc)->GetListCtrl().GetItemCount(), 4);
    const int width = RightPane(m_doc)->width();
    ASSERT_GT(width, 600);
    ExpectPane(m_doc, false, width);
    EXPECT_TRUE(Enabled({"File", "Save"}));
    EXPECT_TRUE(Enabled({"Edit", "Add", "Numeric Section..."}));
    Screenshot(Main(), "stavlo-scenario-1-started");

    // 2. File > Open: a second file in its own window, which comes to the front.
    AnswerFileDialog(hip);
    ASSERT_TRUE(Choose({"File", "Open..."}));
    ASSERT_EQ(m_app->GetOpenDocuments().size(), 2u);
    CDstDoc *other = m_app->GetOpenDocuments()[1];
    EXPECT_EQ(Main()->MDIGetActive(), FrameOf(other));
    EXPECT_EQ(Main()->windowTitle(), app + " - [hip.gcd]");
    EXPECT_EQ(m_app->GetProfileString(kSectionSettings, kEntryStartDir).toStdString(),
              m_dir.path() + "/");
    ClickItem(other, 1);
    ASSERT_NE(Plots(other), nullptr);
    // Back to the first window through the Window menu's list.
    FrameOf(m_doc)->ActivateFrame();
    testing_support::processEvents();
    ASSERT_EQ(Main()->MDIGetActive(), FrameOf(m_doc));
    EXPECT_EQ(Main()->windowTitle(), app + " - [walk.gcd]");

    // 3. The tree through every kind of pane and back: sections, text lines, plots, values.
    {
        const struct
        {
            int item;
            bool plots;
            int rows; // table rows, or -1 for plots
        } steps[] = {{2, true, -1}, {1, false, 2}, {3, true, -1}, {0, false, 4},
                     {2, true, -1}, {1, false, 2}, {3, true, -1}};
        int n = 0;
        for (const auto &s : steps) {
            SCOPED_TRACE(n++);
            ClickItem(m_doc, s.item);
            ExpectPane(m_doc, s.plots, width);
            EXPECT_EQ(m_doc->GetSelectedSectionIndex(), s.item - 1);
            if (!s.plots && Table(m_doc)) {
                EXPECT_EQ(Table(m_doc)->GetListCtrl().GetItemCount(), s.rows);
            }
        }
        // View > Plots off shows Hip's 51 values in the table, and on again its plots.
        EXPECT_TRUE(Menu({"View", "Plots"})->isChecked());
        ASSERT_TRUE(Choose({"View", "Plots"}));
        ExpectPane(m_doc, false, width);
        ASSERT_NE(Table(m_doc), nullptr);
        EXPECT_EQ(Table(m_doc)->GetListCtrl().GetItemCount(), 51);
        EXPECT_FALSE(Menu({"View", "Plots"})->isChecked());
        Screenshot(Main(), "stavlo-scenario-3-values-table");
        ASSERT_TRUE(Choose({"View", "Plots"}));
        ExpectPane(m_doc, true, width);
        EXPECT_TRUE(Menu({"View", "Plots"})->isChecked());
    }

    // 4. Zoom and drag in Hip's plots (51 samples, 0 .. 50 shown).
    CDstDataView *view = Plots(m_doc);
    ASSERT_NE(view, nullptr);
    view->m_pChooser->setCurrentIndex(0);
    emit view->m_pChooser->activated(0);
    testing_support::processEvents();
    ASSERT_EQ(m_doc->GetColumn(), -1);
    ASSERT_EQ(m_doc->GetFirstSample(), 0);
    ASSERT_EQ(m_doc->GetLastSample(), 50);
    {
        // Zoom In Horizontally twice: a quarter of the span off each side.
        ASSERT_TRUE(Choose({"View", "Zoom In Horizontally"}));
        EXPECT_EQ(m_doc->GetFirstSample(), 12);
        EXPECT_EQ(m_doc->GetLastSample(), 38);
        ASSERT_TRUE(Choose({"View", "Zoom In Horizontally"}));
        EXPECT_EQ(m_doc->GetFirstSample(), 18);
        EXPECT_EQ(m_doc->GetLastSample(), 32);
        // The sample axis shows the new window.
        const QImage axisZoomed = view->m_pSampleAxis->grab().toImage();

        // Drag the window on the range bar 100 pixels to the right.
        common::CSampleRangeBar *bar = view->m_pRangeBar;
        ASSERT_TRUE(bar->isVisible());
        const double s = static_cast<double>(bar->width()) / 50;
        const QPoint grab(static_cast<int>(25 * s), bar->height() / 2);
        const QImage plotsBefore = view->m_pWaveform->grab().toImage();
        QTest::mousePress(bar, Qt::LeftButton, {}, grab);
        EXPECT_TRUE(m_doc->IsDragging());
        for (int dx = 20; dx <= 100; dx += 20)
            QTest::mouseMove(bar, grab + QPoint(dx, 0));
        QTest::mouseRelease(bar, Qt::LeftButton, {}, grab + QPoint(100, 0));
        testing_support::processEvents();
        EXPECT_FALSE(m_doc->IsDragging());
        const int moved = static_cast<int>(100 / s);
        EXPECT_NEAR(m_doc->GetFirstSample(), 18 + moved, 1);
        EXPECT_NEAR(m_doc->GetLastSample() - m_doc->GetFirstSample(), 14, 1);
        EXPECT_NE(view->m_pWaveform->grab().toImage(), plotsBefore);
        EXPECT_NE(view->m_pSampleAxis->grab().toImage(), axisZoomed);
        Screenshot(FrameOf(m_doc), "stavlo-scenario-4-dragged");

        // Zoom Out Horizontally: the first sample halves, the last goes half-way to the end.
        const int first = m_doc->GetFirstSample(), last = m_doc->GetLastSample();
        ASSERT_TRUE(Choose({"View", "Zoom Out Horizontally"}));
        EXPECT_EQ(m_doc->GetFirstSample(), first / 2 > 1 ? first / 2 : 0);
        const int grown = last + (50 - last) / 2;
        EXPECT_EQ(m_doc->GetLastSample(), grown >= 47 ? 50 : grown);
        for (int i = 0; i < 6; ++i)
            Choose({"View", "Zoom Out Horizontally"});
        EXPECT_EQ(m_doc->GetFirstSample(), 0);
        EXPECT_EQ(m_doc->GetLastSample(), 50);

        // Vertical zoom: the value at the top of the first plot comes half-way to the centre.
        const std::vector<std::string> axis = m_doc->GetAxisValues();
        ASSERT_EQ(axis.size(), 6u);
        ASSERT_TRUE(Choose({"View", "Zoom In Vertically"}));
        EXPECT_FLOAT_EQ(m_doc->GetZoom(), 2.0f);
        ASSERT_EQ(m_doc->GetAxisValues().size(), 6u);
        const double top = std::stod(axis[0]), bottom = std::stod(axis[1]);
        EXPECT_NEAR(std::stod(m_doc->GetAxisValues()[0]), (top + bottom) / 2 + (top - bottom) / 4,
                    1e-4);
        ASSERT_TRUE(Choose({"View", "Zoom Out Vertically"}));
        EXPECT_FLOAT_EQ(m_doc->GetZoom(), 1.0f);
        EXPECT_EQ(m_doc->GetAxisValues(), axis);

        // Next by its key (PageDown, focus in the plots) and Previous by the menu.
        view->m_pWaveform->setFocus();
        testing_support::processEvents();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
        testing_support::processEvents();
        EXPECT_EQ(m_doc->GetColumn(), 0);
        EXPECT_EQ(view->m_pChooser->GetCurSel(), 1);
        ASSERT_TRUE(Choose({"View", "Previous"}));
        EXPECT_EQ(m_doc->GetColumn(), -1);
        EXPECT_EQ(view->m_pChooser->GetCurSel(), 0);
    }

    // 5. Copy: the plots' bitmap by Ctrl+C in the plots and by Edit > Copy, the same picture.
    {
        view->m_pWaveform->setFocus();
        testing_support::processEvents();
        ASSERT_TRUE(Enabled({"Edit", "Copy"}));
        SetClipboardSentinel();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
        testing_support::processEvents();
        const QImage byKey = ClipboardImage();
        EXPECT_EQ(byKey.size(), QSize(510, 660));
        SetClipboardSentinel();
        ASSERT_TRUE(Choose({"Edit", "Copy"}));
        const QImage byMenu = ClipboardImage();
        EXPECT_EQ(byMenu.size(), QSize(510, 660));
        EXPECT_EQ(byKey, byMenu);
        byMenu.save(testing_support::ScreenshotDir() + "/stavlo-scenario-5-copied-plots.png");

        // The text lines' table: two rows selected, Ctrl+C in the table and Edit > Copy.
        ClickItem(m_doc, 1);
        ASSERT_NE(Table(m_doc), nullptr);
        platform::CListCtrl &list = Table(m_doc)->GetListCtrl();
        QRect first, second;
        ASSERT_TRUE(list.GetItemRect(0, &first, platform::LVIR_BOUNDS));
        ASSERT_TRUE(list.GetItemRect(1, &second, platform::LVIR_BOUNDS));
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, first.center());
        QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::ShiftModifier, second.center());
        testing_support::processEvents();
        ASSERT_EQ(list.GetSelectedCount(), 2);
        ASSERT_EQ(QApplication::focusWidget(), &list);
        SetClipboardSentinel();
        QTest::keyClick(&list, Qt::Key_C, Qt::ControlModifier);
        testing_support::processEvents();
        EXPECT_EQ(ClipboardText(), "walk one\r\nleft side\r\n");
        SetClipboardSentinel();
        ASSERT_TRUE(Choose({"Edit", "Copy"}));
        EXPECT_EQ(ClipboardText(), "walk one\r\nleft side\r\n");

        // In the tree Copy is the menu item's: the key does what Edit > Copy does there. The
        // switch to the plots gave them the focus (the new active view); a second click on the
        // item gives it back to the tree.
        ClickItem(m_doc, 3);
        ClickItem(m_doc, 3);
        ASSERT_EQ(QApplication::focusWidget(), &TreeOf(m_doc)->GetTreeCtrl());
        const bool menuCopies = Enabled({"Edit", "Copy"});
        SetClipboardSentinel();
        if (menuCopies)
            Choose({"Edit", "Copy"});
        const std::string menuText = ClipboardText();
        const QSize menuImage = ClipboardImage().size();
        SetClipboardSentinel();
        QTest::keyClick(&TreeOf(m_doc)->GetTreeCtrl(), Qt::Key_C, Qt::ControlModifier);
        testing_support::processEvents();
        // Pending the accelerator mend (the program's command in every control): the tree's
        // own copy of the item text answers Ctrl+C while Edit > Copy is disabled there.
        EXPECT_EQ(ClipboardText(), menuText)
            << "Ctrl+C in the tree did something else than Edit > Copy";
        EXPECT_EQ(ClipboardImage().size(), menuImage);
    }

    // 6. Print: enabled in the plots and in the tree; the plots print to one page.
    {
        view = Plots(m_doc);
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(Enabled({"File", "Print..."})) << "tree has the focus";
        view->m_pWaveform->setFocus();
        testing_support::processEvents();
        EXPECT_TRUE(Enabled({"File", "Print..."})) << "plots have the focus";
        EXPECT_TRUE(Enabled({"File", "Print Preview"}));
        const auto pages = testing_support::PrintToPngPages(view, "stavlo-scenario-6-print");
        const auto treePages =
            testing_support::PrintToPngPages(TreeOf(m_doc), "stavlo-scenario-6-print-tree");
        if (!testing_support::PdfToPpmPath().isEmpty()) {
            ASSERT_TRUE(pages.ok()) << pages.error.toStdString();
            EXPECT_EQ(pages.pngs.size(), 1);
            ASSERT_TRUE(treePages.ok()) << treePages.error.toStdString();
            EXPECT_EQ(treePages.pngs.size(), 1);
        }
    }

    // 7. Sections through their dialogs.
    const std::string grid = AnkleGrid();
    {
        // Edit > Add > Numeric Section: Ankle, two columns, ten samples.
        onNextModal([](QWidget *modal) {
            auto *dialog = dynamic_cast<CAddNumericDlg *>(modal);
            ASSERT_NE(dialog, nullptr);
            dialog->SetDlgItemText(IDC_NUM_NAME, "Ankle");
            static_cast<QPushButton *>(dialog->GetDlgItem(IDC_NUM_ADD))->click();
            dialog->SetDlgItemText(IDC_NUM_SAMPLES, "10");
            testing_support::SaveScreenshot(dialog, "stavlo-scenario-7-add-numeric");
            static_cast<QPushButton *>(dialog->GetDlgItem(platform::IDOK))->click();
        });
        ASSERT_TRUE(Choose({"Edit", "Add", "Numeric Section..."}));
        ASSERT_EQ(m_doc->GetGcd().GetSections().size(), 4u);
        EXPECT_EQ(m_doc->GetSelectedSectionIndex(), -1);
        EXPECT_TRUE(m_doc->IsModified());
        platform::CTreeCtrl &tree = TreeOf(m_doc)->GetTreeCtrl();
        ASSERT_EQ(tree.GetCount(), 5);
        EXPECT_EQ(tree.GetRootItem()->child(3)->text(0), "Ankle");
        EXPECT_EQ(m_doc->GetGcd().GetSections()[3]->GetHeader(), "!Ankle-2");
        EXPECT_EQ(TreeOf(m_doc)->width(), kTreeWidth);
        EXPECT_EQ(RightPane(m_doc)->width(), width);

        // The new all-zero curves plotted; a double-click opens the editor, which takes the
        // grid from the clipboard.
        ClickItem(m_doc, 4);
        ExpectPane(m_doc, true, width);
        view = Plots(m_doc);
        ASSERT_NE(view, nullptr);
        SetClipboard(grid);
        bool pasted = false;
        onNextModal([&pasted](QWidget *modal) {
            auto *dialog = dynamic_cast<CEditNumericDlg *>(modal);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->m_listData->GetItemCount(), 10);
            static_cast<QPushButton *>(dialog->GetDlgItem(IDC_EDIT_PASTE))->click();
            testing_support::processEvents();
            pasted = dialog->m_listData->GetItemText(3, 2) == "31.250000";
            testing_support::SaveScreenshot(dialog, "stavlo-scenario-7-pasted-grid");
            static_cast<QPushButton *>(dialog->GetDlgItem(platform::IDOK))->click();
        });
        DoubleClickPlot(view, Qt::LeftButton, 3);
        EXPECT_TRUE(pasted);
        CGcdData *ankle = m_doc->GetGcd().GetSections()[3].get();
        EXPECT_FLOAT_EQ(ankle->GetValue(3, 1), 31.25f);
        EXPECT_FLOAT_EQ(ankle->GetValue(5, 0), 500.0f);
        ExpectPane(m_doc, true, width);

        // The spike: a right double-click selects its sample, Delete and Fill smooths it.
        view = Plots(m_doc);
        ASSERT_NE(view, nullptr);
        DoubleClickPlot(view, Qt::RightButton, 5);
        EXPECT_EQ(m_doc->GetSelectedSamples(), std::vector<int>{5});
        ASSERT_TRUE(Choose({"Edit", "Delete and Fill"}));
        EXPECT_NEAR(ankle->GetValue(5, 0), 50.25f, 1.0f);
        // Every column is filled at the sample: column 1 had no spike and stays near its line.
        EXPECT_NEAR(ankle->GetValue(5, 1), 51.25f, 1.0f);
        EXPECT_TRUE(m_doc->GetSelectedSamples().empty());
        Screenshot(FrameOf(m_doc), "stavlo-scenario-7-filled");

        // Edit > Section Name: Ankle becomes AnkleAngle.
        onNextModal([](QWidget *modal) {
            auto *dialog = dynamic_cast<CSectionNameDlg *>(modal);
            ASSERT_NE(dialog, nullptr);
            static_cast<QLineEdit *>(dialog->GetDlgItem(IDC_NEW_NAME))->setText("AnkleAngle");
            static_cast<QPushButton *>(dialog->GetDlgItem(platform::IDOK))->click();
        });
        ASSERT_TRUE(Choose({"Edit", "Section Name ..."}));
        EXPECT_EQ(ankle->GetHeader(), "!AnkleAngle-2");
        EXPECT_EQ(ankle->GetKey(), "AA");
        ASSERT_EQ(tree.GetCount(), 5);
        EXPECT_EQ(tree.GetRootItem()->child(3)->text(0), "AnkleAngle");

        // Edit > Add > Text Section from a pasted column, then Edit > Delete of it.
        SetClipboard("trial01.gcd\r\ntrial02.gcd\r\n");
        onNextModal([](QWidget *modal) {
            auto *dialog = dynamic_cast<CTextSectionDlg *>(modal);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->windowTitle(), "Add Text Section");
            dialog->SetDlgItemText(IDC_TEXT_NAME, "Trials");
            static_cast<QPushButton *>(dialog->GetDlgItem(IDC_TEXT_PASTE))->click();
            static_cast<QPushButton *>(dialog->GetDlgItem(platform::IDOK))->click();
        });
        ASSERT_TRUE(Choose({"Edit", "Add", "Text Section..."}));
        ASSERT_EQ(m_doc->GetGcd().GetSections().size(), 5u);
        EXPECT_EQ(m_doc->GetGcd().GetSections()[4]->GetLines(),
                  (std::vector<std::string>{"trial01.gcd", "trial02.gcd"}));
        ClickItem(m_doc, 5);
        ExpectPane(m_doc, false, width);
        EXPECT_EQ(Table(m_doc)->GetListCtrl().GetItemCount(), 2);
        m_messages.entries.clear();
        m_messages.answers = {platform::MessageAnswer::Yes};
        ASSERT_TRUE(Choose({"Edit", "Delete"}));
        EXPECT_EQ(m_messages.texts(),
                  std::vector<std::string>{"Are you sure you want to delete the section $Trials"});
        EXPECT_EQ(m_doc->GetGcd().GetSections().size(), 4u);
        EXPECT_EQ(tree.GetCount(), 5);
        EXPECT_EQ(m_doc->GetSelectedSectionIndex(), -1);
        EXPECT_EQ(TreeOf(m_doc)->width(), kTreeWidth);
        EXPECT_EQ(RightPane(m_doc)->width(), width);
        Screenshot(Main(), "stavlo-scenario-7-sections");
    }

    // 8. View > Options: plots off with Apply switches both windows at once; then the cycle
    // axis and plots on again with OK.
    ClickItem(m_doc, 3);
    ExpectPane(m_doc, true, width);
    const QImage sampleAxis = Plots(m_doc)->m_pSampleAxis->grab().toImage();
    {
        bool appliedOff = false;
        onNextModal([&](QWidget *modal) {
            auto *sheet = dynamic_cast<COptions *>(modal);
            ASSERT_NE(sheet, nullptr);
            sheet->SetActivePage(1);
            testing_support::processEvents();
            auto *plots = static_cast<QCheckBox *>(sheet->m_pageGraph.GetDlgItem(IDC_PLOTS));
            ASSERT_TRUE(plots->isChecked());
            plots->click();
            ASSERT_TRUE(sheet->GetApplyButton()->isEnabled());
            sheet->GetApplyButton()->click();
            testing_support::processEvents();
            appliedOff = Table(m_doc) && Table(other) && RightPane(m_doc)->width() == width &&
                         TreeOf(m_doc)->width() == kTreeWidth;
            testing_support::SaveScreenshot(Main(), "stavlo-scenario-8-applied-plots-off");
            plots->click();
            auto *axis = sheet->m_pageGraph.m_comboXAxis;
            axis->setCurrentIndex(0);
            emit axis->activated(0);
            testing_support::SaveScreenshot(sheet, "stavlo-scenario-8-options-graph");
            static_cast<QPushButton *>(sheet->GetDlgItem(platform::IDOK))->click();
        });
        ASSERT_TRUE(Choose({"View", "Options..."}));
        EXPECT_TRUE(appliedOff) << "Apply did not show the tables in both windows";
        EXPECT_TRUE(m_app->GetPlots());
        EXPECT_EQ(m_app->GetXAxis(), 0);
        ExpectPane(m_doc, true, width);
        EXPECT_NE(Plots(other), nullptr);
        ASSERT_NE(Plots(m_doc), nullptr);
        EXPECT_NE(Plots(m_doc)->m_pSampleAxis->grab().toImage(), sampleAxis)
            << "the sample axis still reads Sample";
        Screenshot(Main(), "stavlo-scenario-8-cycle-axis");
    }

    // 9. File > Save, then File > Save As; both files read back as written.
    {
        ASSERT_TRUE(Choose({"File", "Save"}));
        EXPECT_FALSE(m_doc->IsModified());
        const std::string saved = testing_support::readFile(walk);
        EXPECT_EQ(
            saved.rfind("#!DST-2.0 walk\r\n$Notes\r\nwalk one\r\nleft side\r\n!Knee-2\r\n", 0), 0u);
        EXPECT_NE(saved.find("!AnkleAngle-2\r\n0.25000000 1.25000000 \r\n"), std::string::npos);
        kinora::CGcd back;
        back.SetFileName(walk);
        ASSERT_TRUE(back.Open());
        ASSERT_EQ(back.GetSections().size(), 4u);
        const kinora::CGcdData &ankle = *back.GetSections()[3];
        EXPECT_EQ(ankle.GetName(), "AnkleAngle");
        ASSERT_EQ(ankle.GetRows(), 10);
        EXPECT_FLOAT_EQ(ankle.GetValue(3, 1), 31.25f);
        EXPECT_NEAR(ankle.GetValue(5, 0), 50.25f, 1.0f);
        EXPECT_EQ(back.GetSections()[2]->GetRows(), 51);

        const std::string copy = m_dir.file("copy.gcd");
        AnswerFileDialog(copy);
        ASSERT_TRUE(Choose({"File", "Save As..."}));
        EXPECT_EQ(testing_support::readFile(copy), saved);
        EXPECT_EQ(m_doc->GetPathName().toStdString(), copy);
        EXPECT_EQ(Main()->windowTitle(), app + " - [copy.gcd]");
        EXPECT_EQ(TreeOf(m_doc)->GetTreeCtrl().GetRootItem()->text(0).toStdString(), copy);
        EXPECT_EQ(testing_support::readFile(walk), saved);
        ExpectPane(m_doc, true, width);
    }

    // 10. A file that is no DST file: the message, and no window is left for it.
    {
        const std::string bad = m_dir.write("bad.gcd", std::string("\x01\xff garbage\r\n", 12));
        const int windows = MdiWindows();
        m_messages.entries.clear();
        AnswerFileDialog(bad);
        ASSERT_TRUE(Choose({"File", "Open..."}));
        EXPECT_EQ(m_messages.texts(), std::vector<std::string>{"Selected file is not a GCD file"});
        EXPECT_EQ(m_app->GetOpenDocuments().size(), 2u);
        EXPECT_EQ(MdiWindows(), windows);
        EXPECT_EQ(Main()->MDIGetActive(), FrameOf(m_doc));
        ExpectPane(m_doc, true, width);
    }

    // 11. File > Exit: the session ends as main()'s loop ends it, the options in the profile.
    {
        QPointer<QWidget> main = Main();
        EXPECT_EQ(testing_support::runTriggering(*m_app, Menu({"File", "Exit"})), 0)
            << "File > Exit did not end the program's loop";
        EXPECT_TRUE(m_messages.texts().empty() ||
                    m_messages.texts().back().rfind("Save changes", 0) != 0);
        EXPECT_TRUE(!main || !main->isVisible());
        EXPECT_TRUE(m_app->GetOpenDocuments().empty());
        m_app->ExitInstance();
        const std::string ini = testing_support::readFile(
            platform::Registry::fileOfKey(platform::Hive::CurrentUser, "Software\\KVQ\\Stavlo"));
        EXPECT_NE(ini.find("xaxis=dword:0"), std::string::npos) << ini;
        EXPECT_NE(ini.find("Plots=dword:1"), std::string::npos) << ini;
        EXPECT_NE(ini.find("PlotSize=\"2.000000\""), std::string::npos) << ini;
        EXPECT_EQ(m_app->GetProfileString(kSectionSettings, kEntryStartDir).toStdString(),
                  m_dir.path() + "/");
    }
}

} // namespace
