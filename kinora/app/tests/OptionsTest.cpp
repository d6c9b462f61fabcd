// The Options sheet: the plot-size check as a table, then the sheet driven as the user does with
// a DST and a C3D window open: a colour changed and applied redraws the DST plots, a size of 0.24
// is refused with its message, and the C3D page's Plots switch turns the C3D plots into a table.
#include "kinora/app/CC3dDataView.h"
#include "kinora/app/CC3dDoc.h"
#include "kinora/app/CC3dLeftView.h"
#include "kinora/app/CC3dListView.h"
#include "kinora/app/CDstDataView.h"
#include "kinora/app/CDstDoc.h"
#include "kinora/app/CDstLeftView.h"
#include "kinora/app/COptions.h"
#include "kinora/app/DstViewRules.h"
#include "kinora/app/Resource.h"
#include "kinora/app/tests/KinoraTestSupport.h"

#include "platform/ui/CComboBox.h"
#include "platform/ui/CListBox.h"
#include "platform/ui/CSwatchButton.h"
#include "platform/ui/Gdi.h"
#include "testing/WindowShots.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <limits>

using namespace kinora;
using namespace platform;

namespace {

// IsPlotSizeAccepted takes 0.25 through 5.0 with both ends included; 0, negatives, NaN and
// infinity are all refused.
TEST(OptionsRules, PlotSize_FromAQuarterToFiveInches)
{
    const struct
    {
        float size;
        bool accepted;
    } cases[] = {{0.25f, true},
                 {5.0f, true},
                 {2.0f, true},
                 {0.24f, false},
                 {5.01f, false},
                 {0.0f, false},
                 {-1.0f, false},
                 {std::numeric_limits<float>::quiet_NaN(), false},
                 {std::numeric_limits<float>::infinity(), false}};
    for (const auto &c : cases)
        EXPECT_EQ(IsPlotSizeAccepted(c.size), c.accepted) << c.size;
    // This is the text the sheet shows for a refused size; the sheet tests below expect the same
    // string.
    EXPECT_EQ(PlotSizeMessage(), "The plot size has to be between 0.25 and 5.00 inches");
}

class OptionsTest : public kinora_test::KinoraTest
{
protected:
    void SetUp() override
    {
        // The main window gets a fixed size and is shown so plot panes are drawn and screenshots
        // match; colour slots 0 and 1 get known values, and slot 1's white is what PanePixel first
        // reads.
        ASSERT_TRUE(Start());
        Main()->resize(1000, 640);
        Main()->show();
        m_app->SetColor(0, RGB(200, 0, 0));
        m_app->SetColor(1, RGB(255, 255, 255));
    }
    // Runs the sheet from the Options command; the action works on it while it is shown.
    void RunOptions(const std::function<void(COptions &)> &action)
    {
        // ran stays false if no Options sheet comes up, so a command that opens nothing fails the
        // test instead of passing silently.
        bool ran = false;
        OnNextOptionsSheet(action, &ran);
        Main()->ExecuteCommand(ID_VIEW_OPTIONS);
        testing_support::processEvents();
        EXPECT_TRUE(ran);
    }
    void ShowPage(COptions &sheet, int page, const char *shot)
    {
        // Events are processed after switching page so the page is laid out before its screenshot
        // is saved under shot.
        sheet.SetActivePage(page);
        testing_support::processEvents();
        testing_support::SaveScreenshot(&sheet, shot);
    }
    // Opens a DST window showing an averaged section as plots.
    CDstDoc *OpenDstPlots()
    {
        std::vector<std::vector<double>> rows;
        // 51 rows of six columns: the first rises 0..50, the second falls 50..0, the third repeats
        // 0..6, the rest are 1.
        for (int r = 0; r < 51; ++r)
            rows.push_back({double(r), 50.0 - r, r % 7 * 1.0, 1.0, 1.0, 1.0});
        const std::string text = testing_support::GcdBuilder()
                                     .numeric("!LeftKneeAngles-3 12", rows)
                                     .text("NOTES", {"x"})
                                     .str();
        auto *doc = dynamic_cast<CDstDoc *>(
            m_app->OpenDocumentFile(QString::fromStdString(m_dir.write("walk.gcd", text))));
        if (!doc)
            return nullptr;
        testing_support::processEvents();
        CDstLeftView *tree = nullptr;
        for (CView *view : doc->GetViews())
            if ((tree = dynamic_cast<CDstLeftView *>(view)))
                break;
        // Selecting item (0,0) of the tree puts that section's plots in the right pane, the pane
        // PanePixel samples.
        testing_support::clickTreeItem(tree->GetTreeCtrl(),
                                       testing_support::treeItem(tree->GetTreeCtrl(), 0, 0));
        return doc;
    }
    // Opens a C3D window showing its first channel as plots.
    CC3dDoc *OpenC3dPlots()
    {
        auto *doc = dynamic_cast<CC3dDoc *>(m_app->OpenDocumentFile(File("trial.c3d")));
        if (!doc)
            return nullptr;
        testing_support::processEvents();
        CC3dLeftView *tree = nullptr;
        for (CView *view : doc->GetViews())
            if ((tree = dynamic_cast<CC3dLeftView *>(view)))
                break;
        CTreeCtrl &ctrl = tree->GetTreeCtrl();
        // The third top-level item is expanded first so its first child has a rectangle to click.
        QTreeWidgetItem *analog = ctrl.topLevelItem(2);
        analog->setExpanded(true);
        testing_support::processEvents();
        QTest::mouseClick(ctrl.viewport(), Qt::LeftButton, {},
                          ctrl.visualItemRect(analog->child(0)).center());
        testing_support::processEvents();
        return doc;
    }
    static QColor PanePixel(CDstDoc *doc)
    {
        auto *view = dynamic_cast<CDstDataView *>(doc->GetRightView());
        if (!view)
            return {};
        // The pane is grabbed to an image and sampled at (2,2), a pixel the tests expect in the
        // background colour.
        return view->m_pPlotPane->grab().toImage().pixelColor(2, 2);
    }
};

TEST_F(OptionsTest, ColourApplied_RedrawsTheDstPlotsAndCancelBecomesClose)
{
    CDstDoc *dst = OpenDstPlots();
    ASSERT_NE(dst, nullptr);
    ASSERT_NE(dynamic_cast<CDstDataView *>(dst->GetRightView()), nullptr);
    EXPECT_EQ(PanePixel(dst), QColor(255, 255, 255));
    RunOptions([&](COptions &sheet) {
        ShowPage(sheet, 0, "kinora-options-colors");
        CPropColors &page = sheet.m_pageColors;
        // Eight elements, the last being "Events", and none selected until the user clicks one.
        ASSERT_EQ(page.m_listElements->GetCount(), 8);
        EXPECT_EQ(page.m_listElements->GetText(7), "Events");
        EXPECT_EQ(page.m_listElements->GetCurSel(), -1);
        // The user picks "Waveform Background", then a colour for it.
        QListWidgetItem *item = page.m_listElements->item(1);
        QTest::mouseClick(page.m_listElements->viewport(), Qt::LeftButton, {},
                          page.m_listElements->visualItemRect(item).center());
        // The swatch takes the selected element's current colour, here slot 1's white from SetUp.
        EXPECT_EQ(page.m_btnColor->GetSwatchColor(), RGB(255, 255, 255));
        // The colour dialog is modal, so its handler has to be registered before the click that
        // opens it.
        testing_support::onNextModal([](QWidget *modal) {
            auto *colors = qobject_cast<QColorDialog *>(modal);
            ASSERT_NE(colors, nullptr);
            colors->setCurrentColor(QColor(250, 240, 200));
            colors->accept();
        });
        QTest::mouseClick(page.m_btnColor, Qt::LeftButton);
        EXPECT_EQ(page.m_btnColor->GetSwatchColor(), RGB(250, 240, 200));
        ASSERT_TRUE(sheet.GetApplyButton()->isEnabled());
        // Apply stores slot 1 in the app and the open DST plots repaint in it; after an Apply the
        // Cancel button reads Close.
        QTest::mouseClick(sheet.GetApplyButton(), Qt::LeftButton);
        testing_support::processEvents();
        EXPECT_EQ(m_app->GetColors()[1], RGB(250, 240, 200));
        EXPECT_EQ(PanePixel(dst), QColor(250, 240, 200));
        EXPECT_EQ(sheet.GetCancelButton()->text(), "Close");
        testing_support::SaveScreenshot(Main(), "kinora-options-applied-dst");
        QTest::mouseClick(sheet.GetCancelButton(), Qt::LeftButton);
    });
    // Close keeps what Apply stored.
    EXPECT_EQ(m_app->GetColors()[1], RGB(250, 240, 200));
}

TEST_F(OptionsTest, DstSize_RefusedWithTheMessageThenAccepted)
{
    CDstDoc *dst = OpenDstPlots();
    ASSERT_NE(dst, nullptr);
    RunOptions([&](COptions &sheet) {
        ShowPage(sheet, 1, "kinora-options-dst");
        auto *size = static_cast<QLineEdit *>(sheet.m_pageDst.GetDlgItem(IDC_DST_SIZE));
        EXPECT_EQ(size->text(), "2");
        const struct
        {
            const char *text;
            bool accepted;
        } cases[] = {{"0.24", false}, {"5.01", false}, {"nan", false}, {"0.25", true}};
        for (const auto &c : cases) {
            // Messages are cleared for each case so a refusal is checked only against its own
            // message.
            m_messages.entries.clear();
            size->setText(c.text);
            // Typing alone does not enable Apply; OK applies all the same.
            EXPECT_EQ(sheet.Apply(), c.accepted) << c.text;
            if (!c.accepted) {
                EXPECT_FALSE(m_messages.entries.empty()) << c.text;
            }
        }
        // The last case, 0.25, is accepted and shows no message.
        EXPECT_TRUE(m_messages.entries.empty());
        EXPECT_FLOAT_EQ(m_app->GetDstOptions().plotSize, 0.25f);
        // The accepted 0.25 reaches both the app's DST options and the open DST document.
        EXPECT_FLOAT_EQ(dst->GetMinPlotSize(), 0.25f);
        EXPECT_EQ(sheet.GetCancelButton()->text(), "Close");
        QTest::mouseClick(sheet.GetCancelButton(), Qt::LeftButton);
    });
    // The message of a refused size.
    RunOptions([&](COptions &sheet) {
        sheet.SetActivePage(1);
        static_cast<QLineEdit *>(sheet.m_pageDst.GetDlgItem(IDC_DST_SIZE))->setText("0.24");
        m_messages.entries.clear();
        // Typing leaves Apply off; OK applies the page and keeps the sheet open.
        EXPECT_FALSE(sheet.GetApplyButton()->isEnabled());
        // Return presses OK: the refused 0.24 brings exactly one message and the sheet stays open.
        QTest::keyClick(&sheet, Qt::Key_Return);
        ASSERT_EQ(m_messages.texts().size(), 1u);
        EXPECT_EQ(m_messages.texts()[0], "The plot size has to be between 0.25 and 5.00 inches");
        EXPECT_TRUE(sheet.isVisible());
        QTest::mouseClick(sheet.GetCancelButton(), Qt::LeftButton);
    });
    // The refused 0.24 left the stored size at the 0.25 applied in the first run.
    EXPECT_FLOAT_EQ(m_app->GetDstOptions().plotSize, 0.25f);
}

TEST_F(OptionsTest, C3dPlotsOff_SwitchesTheOpenC3dWindowToItsTable)
{
    CC3dDoc *c3d = OpenC3dPlots();
    ASSERT_NE(c3d, nullptr);
    CView *pane = nullptr;
    // The right pane is whichever view of the document is not the tree; it is looked up again
    // after Apply because a different view class then sits there.
    auto rightPane = [&] {
        for (CView *view : c3d->GetViews())
            if (!dynamic_cast<CC3dLeftView *>(view))
                return view;
        return static_cast<CView *>(nullptr);
    };
    pane = rightPane();
    ASSERT_NE(dynamic_cast<CC3dDataView *>(pane), nullptr);
    RunOptions([&](COptions &sheet) {
        ShowPage(sheet, 2, "kinora-options-c3d");
        CPropC3d &page = sheet.m_pageC3d;
        // Two event-colour choices, the first "Left", whose swatch shows red.
        EXPECT_EQ(page.m_cmbEventColor->GetCount(), 2);
        EXPECT_EQ(page.m_cmbEventColor->GetLBText(0), "Left");
        EXPECT_EQ(page.m_btnColor->GetSwatchColor(), RGB(255, 0, 0));
        auto *plots = static_cast<QCheckBox *>(page.GetDlgItem(IDC_C3D_PLOTS));
        ASSERT_TRUE(plots->isChecked());
        // The click lands near the left edge, on the box itself, to uncheck Plots.
        QTest::mouseClick(plots, Qt::LeftButton, {}, QPoint(5, plots->height() / 2));
        EXPECT_FALSE(plots->isChecked());
        ASSERT_TRUE(sheet.GetApplyButton()->isEnabled());
        QTest::mouseClick(sheet.GetApplyButton(), Qt::LeftButton);
        testing_support::processEvents();
        EXPECT_EQ(sheet.GetCancelButton()->text(), "Close");
        QTest::mouseClick(sheet.GetCancelButton(), Qt::LeftButton);
    });
    // After Close the Plots option is off in both the app and the document, and the right pane is
    // now the list view.
    EXPECT_FALSE(m_app->GetC3dOptions().plots);
    EXPECT_FALSE(c3d->GetPlots());
    EXPECT_NE(dynamic_cast<CC3dListView *>(rightPane()), nullptr);
    // The third event colour is kept as it was.
    EXPECT_EQ(m_app->GetEventColors()[2], RGB(128, 128, 128));
}

TEST_F(OptionsTest, WindowsColorsThenOk_EventsBlackAndUnvisitedPagesUntouched)
{
    // Slot 7 and both option sets get known values first, so the checks after OK can tell what
    // Windows Colors changed from what it kept.
    m_app->SetColor(7, RGB(1, 2, 3));
    ChangeDstOptions([&](auto &options) { options.plotSize = 3.0f; });
    ChangeC3dOptions([&](auto &options) { options.smooth = FALSE; });
    RunOptions([&](COptions &sheet) {
        // The Windows Colors button enables Apply; OK then stores the page's colours.
        QTest::mouseClick(sheet.m_pageColors.GetDlgItem(IDC_WINDOWS_COLORS), Qt::LeftButton);
        EXPECT_TRUE(sheet.GetApplyButton()->isEnabled());
        QPushButton *ok = nullptr;
        for (QPushButton *button : sheet.findChildren<QPushButton *>())
            if (button->text() == "OK")
                ok = button;
        ASSERT_NE(ok, nullptr);
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    // After OK, slot 7 (Events) is black and slot 1 equals the app's default; the DST size and C3D
    // smoothing set before the sheet opened are unchanged.
    COLORREF defaults[kColorSlots];
    m_app->GetDefaultColors(defaults);
    EXPECT_EQ(m_app->GetColors()[7], RGB(0, 0, 0));
    EXPECT_EQ(m_app->GetColors()[1], defaults[1]);
    EXPECT_FLOAT_EQ(m_app->GetDstOptions().plotSize, 3.0f);
    EXPECT_FALSE(m_app->GetC3dOptions().smooth);
}

} // namespace
