// The link control: its states and colours, the underline while the mouse is over it, opening
// its address with the desktop's handler, and the message when that fails.
#include "seekwell/app/CLinkStatic.h"

#include "seekwell/app/CAboutDlg.h"

#include "platform/ui/AfxShell.h"
#include "platform/ui/CWinApp.h"

#include "testing/TestSupport.h"
#include "testing/UiTestSupport.h"
#include "testing/WindowShots.h"

#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QTest>

using namespace seekwell;
using platform::RGB;

namespace {

class CLinkStaticTest : public ::testing::Test
{
protected:
    // Messages go to the recording sink, so a failed open's text can be checked in m_messages.
    void SetUp() override { m_app.SetMessageSink(&m_messages); }
    // Declared before m_app, so the Qt application exists before the platform application is
    // built.
    QApplication &m_qt = testing_support::uiApp();
    platform::CWinApp m_app{"Seekwell"};
    testing_support::RecordingMessageSink m_messages;
};

// The mouse leaves the control.
void Leave(QWidget &widget)
{
    QEvent leave(QEvent::Leave);
    // sendEvent delivers the event at once, so the control's state has changed by the time Leave
    // returns.
    QApplication::sendEvent(&widget, &leave);
}

TEST_F(CLinkStaticTest, TextAndAddress_EmptyTextShowsTheAddress)
{
    struct Case
    {
        const char *text;
        const char *url; // set before attaching; "" none
        const char *shownText;
        const char *address;
    };
    // Whichever of text or address is missing is taken from the other. For example, in the first
    // case the empty text shows the address, and in the third the text becomes the address.
    const Case cases[] = {
        {"", "https://example.com/", "https://example.com/", "https://example.com/"},
        {"KVQ Home Page", "https://example.com/", "KVQ Home Page", "https://example.com/"},
        {"https://example.org/", "", "https://example.org/", "https://example.org/"},
    };
    for (const Case &c : cases) {
        CLinkStatic link;
        link.SetWindowText(c.text);
        // An empty url skips SetUrl, so the third case covers a control with no address set.
        if (*c.url)
            link.SetUrl(c.url);
        // Called directly and before the checks, which expect the shown text, the address and the
        // tooltip to be filled in by then.
        link.PreSubclassWindow();
        EXPECT_EQ(link.GetWindowText().toStdString(), c.shownText);
        EXPECT_EQ(link.GetUrl().toStdString(), c.address);
        EXPECT_EQ(link.toolTip().toStdString(), c.address);
    }
}

TEST_F(CLinkStaticTest, States_HoverUnderlinesAndTurnsRed_ClickOpensAndVisits)
{
    std::vector<QUrl> opened;
    bool accept = true;
    // Records every URL asked for and answers with accept, which is turned false later to act as a
    // refusing handler.
    platform::AfxSetShellOpenHandler([&](const QUrl &url) {
        opened.push_back(url);
        return accept;
    });
    QWidget parent;
    parent.resize(300, 100);
    CLinkStatic link(&parent);
    link.setGeometry(10, 10, 200, 20);
    link.SetWindowText("KVQ Home Page");
    link.SetUrl("https://example.com/home");
    link.PreSubclassWindow();
    parent.show();
    // The control is shown and its events are handled before any mouse event is sent to it.
    testing_support::processEvents();

    struct Step
    {
        const char *what;
        std::function<void()> act;
        CLinkStatic::State state;
        bool underlined;
        platform::COLORREF color;
    };
    // The steps run in order and each builds on the one before: the click comes after the mouse
    // has left, and it ends in Visited with purple text rather than Hover with red.
    const Step steps[] = {
        {"at rest", [] {}, CLinkStatic::State::Link, false, RGB(0, 0, 238)},
        {"mouse over", [&] { QTest::mouseMove(&link, QPoint(5, 5)); }, CLinkStatic::State::Hover,
         true, RGB(255, 0, 0)},
        {"mouse gone", [&] { Leave(link); }, CLinkStatic::State::Link, false, RGB(0, 0, 238)},
        {"clicked", [&] { QTest::mouseClick(&link, Qt::LeftButton, {}, QPoint(5, 5)); },
         CLinkStatic::State::Visited, false, RGB(85, 26, 139)},
    };
    for (const Step &step : steps) {
        step.act();
        testing_support::processEvents();
        EXPECT_EQ(link.GetState(), step.state) << step.what;
        EXPECT_EQ(link.IsUnderlined(), step.underlined) << step.what;
        EXPECT_EQ(link.GetTextColor(), step.color) << step.what;
    }
    // Only the click opens the link; hovering and leaving never call the handler.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].toString().toStdString(), "https://example.com/home");
    EXPECT_TRUE(m_messages.entries.empty());

    // Always underlined: leaving keeps the underline.
    link.SetUnderlineMode(1);
    // Mode 1 underlines at once, without the mouse being over the control.
    EXPECT_TRUE(link.IsUnderlined());
    Leave(link);
    EXPECT_TRUE(link.IsUnderlined());

    // A handler that refuses: not visited, and the message says so; nothing else is tried.
    accept = false;
    QTest::mouseClick(&link, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(link.IsVisited());
    // The refusing handler was still asked, once.
    EXPECT_EQ(opened.size(), 2u);
    // The message is OpenErrorText(31) with its prefix.
    EXPECT_EQ(m_messages.texts(),
              std::vector<std::string>{"Unable to open hyperlink:\n\nThere is no application "
                                       "associated\nwith the given filename extension."});
    // The handler captures opened and accept by reference, and both go out of scope here, so it is
    // cleared.
    platform::AfxSetShellOpenHandler({});
}

TEST_F(CLinkStaticTest, OpenErrorTexts)
{
    // Codes with no text of their own fall through to the numbered form, as 99 does here. The text
    // for 26 ends with a space.
    const std::pair<int, const char *> cases[] = {
        {2, "The specified file was not found."},
        {26, "A sharing violation occurred. "},
        {31, "There is no application associated\nwith the given filename extension."},
        {99, "Unknown Error (99) occurred."},
    };
    // Every text, the unknown-code one included, gets the same two-line prefix.
    for (const auto &[code, text] : cases)
        EXPECT_EQ(OpenErrorText(code).toStdString(),
                  std::string("Unable to open hyperlink:\n\n") + text)
            << code;
}

TEST_F(CLinkStaticTest, AboutBox_LinkUnderlinesOnHover_AndOpensTheHomePage)
{
    std::vector<QUrl> opened;
    platform::AfxSetShellOpenHandler([&](const QUrl &url) {
        opened.push_back(url);
        return true;
    });
    CAboutDlg about;
    // OnInitDialog runs before show, so the link already has its text and address when it is first
    // painted.
    ASSERT_TRUE(about.OnInitDialog());
    about.show();
    testing_support::processEvents();
    EXPECT_EQ(about.m_wndLink.GetWindowText().toStdString(), "KVQ Home Page");
    QTest::mouseMove(&about.m_wndLink, QPoint(3, 3));
    testing_support::processEvents();
    EXPECT_TRUE(about.m_wndLink.IsUnderlined());
    // Only checks that a screenshot path came back.
    EXPECT_FALSE(testing_support::SaveScreenshot(&about, "seekwell-about-hover").isEmpty());
    QTest::mouseClick(&about.m_wndLink, Qt::LeftButton, {}, QPoint(3, 3));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].toString().toStdString(), "https://www.example.com/varnholt/");
    // Cleared so that the handler capturing opened does not outlive it.
    platform::AfxSetShellOpenHandler({});
}

} // namespace
