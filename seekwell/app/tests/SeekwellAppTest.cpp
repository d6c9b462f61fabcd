// Seekwell's application object: start-up with a search window, a filter file on the command
// line, the known-names file kept in the user's folder, and the progress operations of Find.
#include "seekwell/app/tests/SeekwellTestSupport.h"

#include "seekwell/app/CChildFrame.h"
#include "seekwell/app/Resource.h"

#include "platform/ui/AfxShell.h"
#include "platform/ui/CMDIChildWnd.h"

#include "platform/base/AppPaths.h"

#include <QAbstractItemView>
#include <QDialog>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>

#include <filesystem>
#include <fstream>

using namespace seekwell;

namespace {

// No extra state: each test calls Start itself, with or without command-line arguments.
class SeekwellAppTest : public seekwell_test::SeekwellTest
{
};

TEST_F(SeekwellAppTest, StartsWithAMaximisedSearchWindow)
{
    ASSERT_TRUE(Start());
    ASSERT_NE(View(), nullptr);
    // The first document is named Search1 and starts unmodified.
    EXPECT_EQ(Doc()->GetTitle().toStdString(), "Search1");
    EXPECT_FALSE(Doc()->IsModified());
    auto *child = dynamic_cast<CChildFrame *>(Main()->GetActiveFrame());
    ASSERT_NE(child, nullptr);
    EXPECT_TRUE(child->GetSubWindow()->isMaximized());
    EXPECT_TRUE(View()->m_pSubfolders->isChecked());
    EXPECT_EQ(View()->m_pWizard->GetCount(), 5);
    // The chooser offers five items, and the last one carries the item data 5.
    EXPECT_EQ(View()->m_pWizard->GetItemData(4), 5u);
    EXPECT_EQ(View()->m_pResults->GetColumnCount(), 5);
    // Image 1 on column 0 marks an ascending sort by file name.
    EXPECT_EQ(View()->m_pResults->GetHeaderImage(0), 1); // file name, ascending
    // The maximised window's name shows once, in brackets.
    EXPECT_EQ(Main()->windowTitle().toStdString(), "Seekwell - [Search1]");
    // A fixed size makes the screenshot comparable from run to run.
    Main()->resize(900, 600);
    testing_support::processEvents();
    EXPECT_FALSE(testing_support::SaveScreenshot(Main(), "seekwell-start").isEmpty());
}

TEST_F(SeekwellAppTest, Title_NamesTheSearchOnce)
{
    ASSERT_TRUE(Start());
    Main()->show();
    auto *child = dynamic_cast<CChildFrame *>(Main()->GetActiveFrame());
    ASSERT_NE(child, nullptr);
    testing_support::processEvents();
    EXPECT_EQ(Main()->windowTitle().toStdString(), "Seekwell - [Search1]");
    // A restored window puts its name in the title without brackets.
    child->GetSubWindow()->showNormal();
    testing_support::processEvents();
    EXPECT_EQ(Main()->windowTitle().toStdString(), "Seekwell - Search1");
    // With no document left, the title is the application name alone.
    m_app->CloseAllDocuments();
    testing_support::processEvents();
    EXPECT_EQ(Main()->windowTitle().toStdString(), "Seekwell");
}

TEST_F(SeekwellAppTest, FilterFileOnTheCommandLine_OpensIt_AndAMissingOneEndsTheStart)
{
    // A filter file with CRLF line ends and a title line.
    const std::string path = m_dir.write("hip.txt", ";Hip markers\r\nEVENTS , 1\r\n");
    ASSERT_TRUE(Start({QString::fromStdString(path)}));
    ASSERT_NE(View(), nullptr);
    EXPECT_EQ(Doc()->GetTitle().toStdString(), "hip.txt");
    // The text is kept byte for byte, CRLFs included. The file names no folder, so the folder
    // stays empty.
    EXPECT_EQ(Doc()->m_data.m_strFilter, ";Hip markers\r\nEVENTS , 1\r\n");
    EXPECT_TRUE(Doc()->m_data.m_strFolder.empty());
    auto *child = dynamic_cast<CChildFrame *>(Main()->GetActiveFrame());
    ASSERT_NE(child, nullptr);
    EXPECT_TRUE(child->GetSubWindow()->isMaximized());
    // The first application is torn down completely so that the second Start begins from nothing.
    m_app->CloseAllDocuments();
    m_app->m_pMainWnd->DestroyWindow();
    m_app.reset();

    const std::string missing = m_dir.file("missing.txt");
    // A missing file makes Start return false, and the one message names the full path.
    EXPECT_FALSE(Start({QString::fromStdString(missing)}));
    EXPECT_EQ(m_messages.texts(), std::vector<std::string>{"Could not open " + missing});
}

TEST_F(SeekwellAppTest, KnownNames_ReadAtStart_WrittenAtExitInTheUsersFolder)
{
    // The path where the application keeps the known names for this user.
    const std::string user = platform::keptFileForWriting("Seekwell", kKnownNamesFile);
    {
        // The blank line in the middle checks that empty lines are dropped on reading.
        std::ofstream(user, std::ios::binary) << "ANALOG\r\n\r\nPOINT:LABELS\r\n";
    }
    ASSERT_TRUE(Start());
    EXPECT_EQ(m_app->m_knownNames.m_arKnownNames,
              (std::vector<std::string>{"ANALOG", "POINT:LABELS"}));
    m_app->m_knownNames.AddGroup("FORCE_PLATFORM");
    // At exit the names are written back with CRLF ends: the blank line is gone and the added
    // group comes last.
    m_app->ExitInstance();
    EXPECT_EQ(testing_support::readFile(user), "ANALOG\r\nPOINT:LABELS\r\nFORCE_PLATFORM\r\n");
    // The file lies under the test's own user folder, so no real user's file is touched.
    EXPECT_EQ(user.rfind(m_config.userFolder(), 0), 0u);
}

TEST_F(SeekwellAppTest, ProgressRange_BarAndPercent)
{
    ASSERT_TRUE(Start());
    // EndProgress before any BeginProgress leaves the state unchanged.
    m_app->EndProgress(); // nothing to end: nothing happens
    EXPECT_FALSE(m_app->m_bProgressShown);
    // The bar stays hidden until a range is set. The Cancel button shows, and the main window is
    // disabled while the progress runs.
    m_app->BeginProgress(platform::TRUE, "Reading Filter");
    ASSERT_TRUE(m_app->m_bProgressShown);
    QProgressBar &bar = m_app->m_dlgProgress.GetProgressCtrl();
    QLabel &percent = m_app->m_dlgProgress.GetPercentLabel();
    EXPECT_TRUE(bar.isHidden());
    EXPECT_FALSE(m_app->m_dlgProgress.GetCancelButton().isHidden());
    EXPECT_FALSE(Main()->isEnabled());
    struct Case
    {
        int lower, upper, pos;
        bool shown;
        const char *text; // nullptr: the bar is hidden
    };
    // Worked cases: 50 of 0..200 is 25%, 4 of 0..4 is 100%, and 33333 of 0..100000 is 33%. The
    // range -1..10 hides both the bar and the percent, so its position is not set.
    const Case cases[] = {
        {0, 200, 50, true, "25%"},
        {0, 4, 4, true, "100%"},
        {-1, 10, 0, false, nullptr},
        {0, 100000, 33333, true, "33%"},
    };
    for (const Case &c : cases) {
        m_app->SetProgressRange(c.lower, c.upper);
        EXPECT_EQ(!bar.isHidden(), c.shown) << c.upper;
        EXPECT_EQ(!percent.isHidden(), c.shown) << c.upper;
        if (!c.text)
            continue;
        EXPECT_EQ(bar.minimum(), c.lower);
        EXPECT_EQ(bar.maximum(), c.upper);
        m_app->SetProgressPos(c.pos);
        EXPECT_EQ(percent.text().toStdString(), c.text) << c.upper;
    }
    // Two steps from 0 on 0..3 give 2, and 2 of 3 is 66.7%, shown as 67%. So the percent is
    // rounded, not cut off.
    m_app->SetProgressRange(0, 3);
    m_app->StepProgress();
    m_app->StepProgress();
    EXPECT_EQ(bar.value(), 2);
    EXPECT_EQ(percent.text().toStdString(), "67%");
    // Closing the main window while a search runs is refused.
    Main()->close();
    testing_support::processEvents();
    EXPECT_NE(m_app->m_pMainWnd, nullptr);
    EXPECT_TRUE(Main()->isVisible());
    // Ending the progress enables the main window again.
    m_app->EndProgress();
    EXPECT_FALSE(m_app->m_bProgressShown);
    EXPECT_TRUE(Main()->isEnabled());
}

// The search window is laid out again at every resize (Window > Tile, Cascade, maximise): the
// result list, the filter edit and the status line take the growth, and a window smaller than
// the form shows scroll bars that bring every control into sight.
TEST_F(SeekwellAppTest, SearchWindow_RelaidOutAtEveryResize_ScrollsWhenSmallerThanTheForm)
{
    ASSERT_TRUE(Start());
    Main()->resize(1200, 800);
    testing_support::processEvents();
    // A second search window, so the layout is checked in two views at once.
    ASSERT_TRUE(Main()->ExecuteCommand(platform::ID_FILE_NEW));
    testing_support::processEvents();
    std::vector<CSeekwellView *> views;
    for (platform::CMDIChildWnd *child : Main()->GetChildFrames())
        views.push_back(dynamic_cast<CSeekwellView *>(child->GetActiveView()));
    ASSERT_EQ(views.size(), 2u);
    // For each view, scroll bars and control geometry are compared with ComputeFormScroll applied
    // to the view's current size and the form's designed size.
    auto check = [&](const char *step) {
        testing_support::processEvents();
        for (CSeekwellView *view : views) {
            SCOPED_TRACE(step);
            ASSERT_NE(view, nullptr);
            // The scroll bar extent is passed because a shown bar takes that space from the client
            // area.
            const int e = view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
            const QSize designed = view->GetDesignedSize();
            const platform::FormScrollState state =
                platform::ComputeFormScroll(view->size(), designed, e);
            EXPECT_EQ(!view->GetHorzScrollBar()->isHidden(), state.horizontal);
            EXPECT_EQ(!view->GetVertScrollBar()->isHidden(), state.vertical);
            EXPECT_EQ(state.horizontal, state.client.width() < designed.width());
            EXPECT_EQ(state.vertical, state.client.height() < designed.height());
            // The designed positions are given in dialog units and mapped through the view's font,
            // as the form is laid out.
            const QRect list = platform::MapDialogRect(view->font(), QRect(7, 153, 365, 90));
            const QRect filter = platform::MapDialogRect(view->font(), QRect(7, 62, 365, 70));
            const QRect status = platform::MapDialogRect(view->font(), QRect(7, 246, 365, 9));
            const int dx = state.growth.width(), dy = state.growth.height();
            // The list grows in both directions, the filter only in width, and the status line
            // moves down by dy and widens by dx.
            EXPECT_EQ(view->m_pResults->geometry(), list.adjusted(0, 0, dx, dy));
            EXPECT_EQ(view->m_pFilter->geometry(), filter.adjusted(0, 0, dx, 0));
            EXPECT_EQ(view->m_pStatus->geometry(), status.adjusted(0, dy, dx, dy));
            // Scrolled to the ends, the Browse button, the list and the status line are in.
            view->ScrollToPosition(QPoint(state.hMax, state.vMax));
            for (QWidget *control : std::initializer_list<QWidget *>{
                     view->m_pBrowse, view->m_pFind, view->m_pResults, view->m_pStatus}) {
                EXPECT_LE(control->geometry().right(), state.client.width() - 1);
                EXPECT_LE(control->geometry().bottom(), state.client.height() - 1);
            }
            // Scrolling back to the origin keeps the next step's geometry checks unshifted.
            view->ScrollToPosition(QPoint(0, 0));
        }
    };
    check("maximised");
    ASSERT_TRUE(Main()->ExecuteCommand(platform::ID_WINDOW_TILE_HORZ));
    check("tiled");
    EXPECT_FALSE(testing_support::SaveScreenshot(Main(), "seekwell-tiled").isEmpty());
    ASSERT_TRUE(Main()->ExecuteCommand(platform::ID_WINDOW_CASCADE));
    check("cascaded");
    Main()->GetChildFrames().front()->GetSubWindow()->showMaximized();
    // A main window smaller than the form forces both scroll bars in the maximised view.
    Main()->resize(560, 420);
    check("maximised in a small main window");
    EXPECT_FALSE(views.front()->GetHorzScrollBar()->isHidden());
    EXPECT_FALSE(views.front()->GetVertScrollBar()->isHidden());
    EXPECT_FALSE(testing_support::SaveScreenshot(Main(), "seekwell-smaller-than-form").isEmpty());
    views.front()->ScrollToPosition(QPoint(views.front()->GetHorzScrollBar()->maximum(),
                                           views.front()->GetVertScrollBar()->maximum()));
    EXPECT_FALSE(
        testing_support::SaveScreenshot(Main(), "seekwell-smaller-than-form-scrolled").isEmpty());
}

// The wizard chooser shows its longest item, "Parameter Data", whole, in the box and in its
// list; the Parameter and Parameter Data forms are both dialog 133, "Parameter Search".
TEST_F(SeekwellAppTest, SyntaxHelp_ShowsItsItemsWhole_ParameterFormsCaptionedParameterSearch)
{
    ASSERT_TRUE(Start());
    Main()->resize(900, 600);
    testing_support::processEvents();
    // Items 3 and 4 open the Parameter and Parameter Data forms. Both must carry the caption
    // "Parameter Search".
    for (int item : {3, 4}) {
        QString caption;
        RunWizard(item, [&](QWidget *modal) {
            caption = modal->windowTitle();
            qobject_cast<QDialog *>(modal)->reject();
        });
        testing_support::processEvents();
        EXPECT_EQ(caption.toStdString(), "Parameter Search") << item;
    }
    platform::CComboBox *chooser = View()->m_pWizard;
    // The chooser keeps the last item chosen, here "Parameter Data".
    EXPECT_EQ(chooser->currentText().toStdString(), "Parameter Data");
    // The box is as wide as Qt needs for its longest item.
    EXPECT_GE(chooser->width(), chooser->sizeHint().width());
    // The open list's column fits every item's text.
    chooser->showPopup();
    testing_support::processEvents();
    QAbstractItemView *list = chooser->view();
    EXPECT_GE(list->viewport()->width(), list->sizeHintForColumn(0));
    EXPECT_GE(list->viewport()->width(),
              list->fontMetrics().horizontalAdvance("Parameter Data") + 8);
    EXPECT_FALSE(
        testing_support::SaveScreenshot(list->window(), "seekwell-syntax-help-list").isEmpty());
    chooser->hidePopup();
    EXPECT_FALSE(testing_support::SaveScreenshot(Main(), "seekwell-syntax-help").isEmpty());
}

TEST_F(SeekwellAppTest, HomePageWithoutADesktopHandler_SaysSo)
{
    ASSERT_TRUE(Start());
    // A handler that returns false behaves as a desktop with nothing to open the link. It is
    // cleared afterwards so that later tests get the default.
    platform::AfxSetShellOpenHandler([](const QUrl &) { return false; });
    EXPECT_TRUE(testing_support::chooseMenuCommand(*Main(), ID_HOME_PAGE));
    testing_support::processEvents();
    platform::AfxSetShellOpenHandler({});
    // This message ends with a period, unlike the start-up message for a missing file.
    EXPECT_EQ(m_messages.texts(), std::vector<std::string>{std::string("Could not open ") +
                                                           common::kHomePageUrl + "."});
}

} // namespace
