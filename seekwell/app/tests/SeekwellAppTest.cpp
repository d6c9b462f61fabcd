// Seekwell's application object: start-up with a search window, a filter file on the command
// line, the known-names file kept in the user's folder, and the progress operations of Find.
#include "seekwell/app/tests/SeekwellTestSupport.h"

#include "seekwell/app/CChildFrame.h"
#include "seekwell/app/Resource.h"

#include "platform/ui/AfxShell.h"

#include "platform/base/AppPaths.h"

#include <QLabel>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>

#include <filesystem>
#include <fstream>

using namespace seekwell;

namespace {

class SeekwellAppTest : public seekwell_test::SeekwellTest
{
};

TEST_F(SeekwellAppTest, StartsWithAMaximisedSearchWindow)
{
    ASSERT_TRUE(Start());
    ASSERT_NE(View(), nullptr);
    EXPECT_EQ(Doc()->GetTitle().toStdString(), "Search1");
    EXPECT_FALSE(Doc()->IsModified());
    auto *child = dynamic_cast<CChildFrame *>(Main()->GetActiveFrame());
    ASSERT_NE(child, nullptr);
    EXPECT_TRUE(child->GetSubWindow()->isMaximized());
    EXPECT_TRUE(View()->m_pSubfolders->isChecked());
    EXPECT_EQ(View()->m_pWizard->GetCount(), 5);
    EXPECT_EQ(View()->m_pWizard->GetItemData(4), 5u);
    EXPECT_EQ(View()->m_pResults->GetColumnCount(), 5);
    EXPECT_EQ(View()->m_pResults->GetHeaderImage(0), 1); // file name, ascending
    EXPECT_EQ(Main()->windowTitle().toStdString(), "Seekwell - Search1");
    Main()->resize(900, 600);
    testing_support::processEvents();
    EXPECT_FALSE(testing_support::SaveScreenshot(Main(), "seekwell-start").isEmpty());
}

TEST_F(SeekwellAppTest, FilterFileOnTheCommandLine_OpensIt_AndAMissingOneEndsTheStart)
{
    const std::string path = m_dir.write("hip.txt", ";Hip markers\r\nEVENTS , 1\r\n");
    ASSERT_TRUE(Start({QString::fromStdString(path)}));
    ASSERT_NE(View(), nullptr);
    EXPECT_EQ(Doc()->GetTitle().toStdString(), "hip.txt");
    EXPECT_EQ(Doc()->m_data.m_strFilter, ";Hip markers\r\nEVENTS , 1\r\n");
    EXPECT_TRUE(Doc()->m_data.m_strFolder.empty());
    auto *child = dynamic_cast<CChildFrame *>(Main()->GetActiveFrame());
    ASSERT_NE(child, nullptr);
    EXPECT_TRUE(child->GetSubWindow()->isMaximized());
    m_app->CloseAllDocuments();
    m_app->m_pMainWnd->DestroyWindow();
    m_app.reset();

    const std::string missing = m_dir.file("missing.txt");
    EXPECT_FALSE(Start({QString::fromStdString(missing)}));
    EXPECT_EQ(m_messages.texts(), std::vector<std::string>{"Could not open " + missing});
}

TEST_F(SeekwellAppTest, KnownNames_ReadAtStart_WrittenAtExitInTheUsersFolder)
{
    const std::string user = platform::keptFileForWriting("Seekwell", kKnownNamesFile);
    {
        std::ofstream(user, std::ios::binary) << "ANALOG\r\n\r\nPOINT:LABELS\r\n";
    }
    ASSERT_TRUE(Start());
    EXPECT_EQ(m_app->m_knownNames.m_arKnownNames,
              (std::vector<std::string>{"ANALOG", "POINT:LABELS"}));
    m_app->m_knownNames.AddGroup("FORCE_PLATFORM");
    m_app->ExitInstance();
    EXPECT_EQ(testing_support::readFile(user), "ANALOG\r\nPOINT:LABELS\r\nFORCE_PLATFORM\r\n");
    EXPECT_EQ(user.rfind(m_config.userFolder(), 0), 0u);
}

TEST_F(SeekwellAppTest, ProgressRange_BarAndPercent)
{
    ASSERT_TRUE(Start());
    m_app->EndProgress(); // nothing to end: nothing happens
    EXPECT_FALSE(m_app->m_bProgressShown);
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
    m_app->EndProgress();
    EXPECT_FALSE(m_app->m_bProgressShown);
    EXPECT_TRUE(Main()->isEnabled());
}

TEST_F(SeekwellAppTest, HomePageWithoutADesktopHandler_SaysSo)
{
    ASSERT_TRUE(Start());
    platform::AfxSetShellOpenHandler([](const QUrl &) { return false; });
    EXPECT_TRUE(testing_support::chooseMenuCommand(*Main(), ID_HOME_PAGE));
    testing_support::processEvents();
    platform::AfxSetShellOpenHandler({});
    EXPECT_EQ(m_messages.texts(),
              std::vector<std::string>{std::string("Could not open ") + kHomePageUrl + "."});
}

} // namespace
