// What Kinora's interface tests share: a profile of their own, a Qt application made before any
// widget, a started application with its main window, and the windows' parts as a user reaches
// them.
#pragma once

#include "kinora/app/CC3dChildFrame.h"
#include "kinora/app/CC3dDoc.h"
#include "kinora/app/CC3dLeftView.h"
#include "kinora/app/CDstChildFrame.h"
#include "kinora/app/CKinoraApp.h"
#include "kinora/app/CMainFrame.h"
#include "kinora/app/COptions.h"
#include "kinora/app/CPrmChildFrame.h"

#include "platform/ui/CListCtrl.h"
#include "platform/ui/CMDIChildWnd.h"
#include "platform/ui/CSplitterWnd.h"

#include "testing/UiTestSupport.h"
#include "testing/WindowSteps.h"

#include "testing/C3dBuilder.h"
#include "testing/GcdBuilder.h"
#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QTest>
#include <QTreeWidget>

#include <functional>

namespace kinora_test {

// A test of a widget: whether it is a T (to find a pane or a dialog's control by its kind).
template <typename T> std::function<bool(QWidget *)> Is()
{
    return [](QWidget *w) { return dynamic_cast<T *>(w) != nullptr; };
}

// A PRM file as a C3D file's parameter section on its own: the blocks from the one the header's
// first byte names, as many as the section's own header counts.
inline std::string CutParameterSection(const std::string &c3d)
{
    if (c3d.size() < 512)
        return {};
    const std::size_t start = (std::size_t(static_cast<unsigned char>(c3d[0])) - 1) * 512;
    if (start + 4 > c3d.size())
        return {};
    const std::size_t blocks = static_cast<unsigned char>(c3d[start + 2]);
    return c3d.substr(start, std::min(blocks * 512, c3d.size() - start));
}

// A small C3D file: two points, two channels, ten frames.
inline std::string SmallC3d()
{
    testing_support::C3dBuilder c3d;
    c3d.points = 2;
    c3d.analogChannels = 2;
    c3d.samplesPerFrame = 2;
    c3d.lastFrame = 10;
    c3d.addStandardParameters();
    return c3d.build();
}

class KinoraTest : public testing_support::ProgramTest<kinora::CKinoraApp>
{
protected:
    kinora::CMainFrame *Main() { return static_cast<kinora::CMainFrame *>(m_app->m_pMainWnd); }
    // Opens a C3D file as the user does; null when it did not open.
    kinora::CC3dDoc *OpenC3d(const QString &path)
    {
        auto *doc = dynamic_cast<kinora::CC3dDoc *>(m_app->OpenDocumentFile(path));
        testing_support::processEvents();
        return doc;
    }
    // The path of a C3D file of the shared corpus by name ("Vicon.c3d"); empty when it is
    // missing (the test is then skipped, or failed under CI).
    static std::string CorpusC3d(const char *name)
    {
        std::string path;
        testing_support::corpusFile(std::string("c3d/") + name, path);
        return path;
    }
    // The document's window, and the splitter of its tree and right pane.
    static platform::CMDIChildWnd *Frame(platform::CDocument *doc)
    {
        return doc->GetViews().empty() ? nullptr
                                       : dynamic_cast<platform::CMDIChildWnd *>(
                                             doc->GetViews().front()->GetParentFrame());
    }
    static platform::CSplitterWnd *Splitter(platform::CDocument *doc)
    {
        platform::CMDIChildWnd *frame = Frame(doc);
        if (auto *c3d = dynamic_cast<kinora::CC3dChildFrame *>(frame))
            return &c3d->m_wndSplitter;
        if (auto *dst = dynamic_cast<kinora::CDstChildFrame *>(frame))
            return &dst->m_wndSplitter;
        if (auto *prm = dynamic_cast<kinora::CPrmChildFrame *>(frame))
            return &prm->m_wndSplitter;
        return nullptr;
    }
    // A C3D window's tree, and the view in its right pane.
    static kinora::CC3dLeftView *Tree(kinora::CC3dDoc *doc)
    {
        for (platform::CView *view : doc->GetViews())
            if (auto *tree = dynamic_cast<kinora::CC3dLeftView *>(view))
                return tree;
        return nullptr;
    }
    static platform::CView *Pane(kinora::CC3dDoc *doc) { return testing_support::paneView(*doc); }
    // A click on the tree's item, as the user selects it (its folder opened first).
    static void ClickItem(QTreeWidget &tree, QTreeWidgetItem *item)
    {
        testing_support::clickTreeItem(tree, item);
    }
    // The user clicks row first of the list, then Ctrl-clicks row second (near their left end).
    static void ClickThenCtrlClickRows(platform::CListCtrl &list, int first, int second)
    {
        QRect one, two;
        ASSERT_TRUE(list.GetItemRect(first, &one, platform::LVIR_BOUNDS));
        ASSERT_TRUE(list.GetItemRect(second, &two, platform::LVIR_BOUNDS));
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(10, one.center().y()));
        QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::ControlModifier,
                          QPoint(10, two.center().y()));
        testing_support::processEvents();
    }
    // The next modal window must be the Options sheet: action works on it while it is shown;
    // came, when given, is set once it came.
    static void OnNextOptionsSheet(std::function<void(kinora::COptions &)> action,
                                   bool *came = nullptr)
    {
        testing_support::onNextModal([action, came](QWidget *modal) {
            auto *sheet = dynamic_cast<kinora::COptions *>(modal);
            ASSERT_NE(sheet, nullptr);
            if (came)
                *came = true;
            action(*sheet);
        });
    }
    // The active view's Print and Print Preview are enabled, and open (the user's way to Print)
    // brings up the print dialog, which the user cancels.
    void ExpectPrintOpensTheDialog(const std::function<void()> &open)
    {
        Main()->UpdateCmdUI();
        for (const unsigned id : {platform::ID_FILE_PRINT, platform::ID_FILE_PRINT_PREVIEW})
            EXPECT_TRUE(Main()->GetCommandAction(id)->isEnabled()) << id;
        bool dialog = false;
        testing_support::onNextModal([&](QWidget *modal) {
            dialog = modal->inherits("QPrintDialog");
            static_cast<QDialog *>(modal)->reject();
        });
        open();
        EXPECT_TRUE(dialog);
    }
    // Changes the application's viewing options as the options pages store them.
    template <typename Change> void ChangeDstOptions(Change change)
    {
        kinora::DstViewOptions options = m_app->GetDstOptions();
        change(options);
        m_app->SetDstOptions(options);
    }
    template <typename Change> void ChangeC3dOptions(Change change)
    {
        kinora::C3dViewOptions options = m_app->GetC3dOptions();
        change(options);
        m_app->SetC3dOptions(options);
    }
    // A file of the test's folder. Without bytes given, a C3D name gets a small real C3D file
    // (two points, two channels, ten frames), a DST/GCD name a small GCD file and a PRM name
    // that C3D file's parameter section, since each window reads what it opens.
    QString File(const char *name, const char *bytes = nullptr)
    {
        const QString text(name);
        if (!bytes && text.endsWith(".c3d", Qt::CaseInsensitive))
            return QString::fromStdString(m_dir.write(name, SmallC3d()));
        if (!bytes && text.endsWith(".prm", Qt::CaseInsensitive))
            return QString::fromStdString(m_dir.write(name, CutParameterSection(SmallC3d())));
        if (!bytes && (text.endsWith(".gcd", Qt::CaseInsensitive) ||
                       text.endsWith(".dst", Qt::CaseInsensitive)))
            return QString::fromStdString(
                m_dir.write(name, testing_support::GcdBuilder().ramp("!KneeAngles-3", 5, 3).str()));
        return QString::fromStdString(m_dir.write(name, bytes ? bytes : "data"));
    }
};

} // namespace kinora_test
