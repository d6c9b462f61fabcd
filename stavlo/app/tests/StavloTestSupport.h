// What Stavlo's interface tests share: a profile and a user folder of their own, a Qt
// application made before any widget, a started application, files built with the GCD builder,
// and the windows, views and dialogs of the open documents.
#pragma once

#include "stavlo/app/CChildFrame.h"
#include "stavlo/app/CDstDoc.h"
#include "stavlo/app/CLeftView.h"
#include "stavlo/app/CMainFrame.h"
#include "stavlo/app/CRListView.h"
#include "stavlo/app/CStavloApp.h"

#include "platform/ui/CDocTemplate.h"
#include "platform/ui/Text.h"
#include "testing/GcdBuilder.h"
#include "testing/TestSupport.h"
#include "testing/UiTestSupport.h"
#include "testing/WindowShots.h"
#include "testing/WindowSteps.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>

#include <gtest/gtest.h>

namespace stavlo_test {

// The width the tree of a new window takes (the kept width when none is kept).
constexpr int kTreeWidth = 250;

class StavloTest : public testing_support::ProgramTest<stavlo::CStavloApp>
{
protected:
    // The main window starts at 1000 x 640 in every test of the editor.
    StavloTest() { m_startSize = QSize(1000, 640); }
    void TearDown() override
    {
        if (m_app) {
            // Nothing asks to save at the end of a test.
            for (stavlo::CDstDoc *doc : m_app->GetOpenDocuments())
                doc->SetModifiedFlag(platform::FALSE);
        }
        testing_support::processEvents();
    }

    stavlo::CMainFrame *Main() { return static_cast<stavlo::CMainFrame *>(m_app->m_pMainWnd); }
    // A file of a header, a text section, a two-column curve of ten samples and a
    // three-column curve of 51 samples.
    std::string WalkFile(const char *name = "walk.gcd")
    {
        return m_dir.write(name, testing_support::GcdBuilder("#!DST-2.0 walk")
                                     .text("Notes", {"walk one", "left side"})
                                     .ramp("!Knee-2", 10, 2)
                                     .ramp("!Hip-3", 51, 3)
                                     .str());
    }
    stavlo::CDstDoc *Open(const std::string &path)
    {
        auto *doc =
            dynamic_cast<stavlo::CDstDoc *>(m_app->OpenDocumentFile(QString::fromStdString(path)));
        testing_support::processEvents();
        return doc;
    }
    static stavlo::CChildFrame *FrameOf(stavlo::CDstDoc *doc)
    {
        return dynamic_cast<stavlo::CChildFrame *>(doc->GetOwnFrame());
    }
    static stavlo::CLeftView *TreeOf(stavlo::CDstDoc *doc)
    {
        for (platform::CView *view : doc->GetViews())
            if (auto *tree = dynamic_cast<stavlo::CLeftView *>(view))
                return tree;
        return nullptr;
    }
    static QWidget *RightPane(stavlo::CDstDoc *doc)
    {
        return FrameOf(doc)->m_wndSplitter.GetPane(0, 1);
    }
    static stavlo::CRListView *Table(stavlo::CDstDoc *doc)
    {
        return dynamic_cast<stavlo::CRListView *>(RightPane(doc));
    }
    // Selects tree item index (0 the file, k section k - 1) as the user does.
    static void SelectItem(stavlo::CDstDoc *doc, int index)
    {
        platform::CTreeCtrl &tree = TreeOf(doc)->GetTreeCtrl();
        QTreeWidgetItem *item =
            index == 0 ? tree.GetRootItem() : tree.GetRootItem()->child(index - 1);
        tree.SelectItem(item);
        testing_support::processEvents();
    }
    // Runs a command in the frame that shows it, as a menu choice does.
    bool Command(platform::UINT id)
    {
        const bool ran = Main()->ExecuteCommand(id);
        testing_support::processEvents();
        return ran;
    }
    static void SetClipboard(const std::string &text)
    {
        QApplication::clipboard()->setText(QString::fromLatin1(text.c_str()));
    }
    static std::string Screenshot(QWidget *widget, const char *name)
    {
        widget->show();
        testing_support::processEvents();
        return testing_support::SaveScreenshot(widget, name).toStdString();
    }
    // The saved picture read back (null when none was saved).
    static QImage ShotImage(QWidget *widget, const char *name)
    {
        return QImage(QString::fromStdString(Screenshot(widget, name)));
    }
    // The part of the picture of window that shows part's area of child (child coordinates).
    static QImage AreaIn(const QImage &shot, QWidget *window, QWidget *child, const QRect &area)
    {
        return shot.copy(QRect(child->mapTo(window, area.topLeft()), area.size()));
    }
    // The dark pixels (text) in a picture: none in an empty field or row.
    static int Ink(const QImage &image)
    {
        int dark = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (QColor(image.pixel(x, y)).lightness() < 100)
                    ++dark;
        return dark;
    }
    // The pixels of the colour in a picture.
    static int PixelsOf(const QImage &image, const QColor &color)
    {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (QColor(image.pixel(x, y)).rgb() == color.rgb())
                    ++count;
        return count;
    }
    // The picture of a list's row (viewport coordinates of the row, in the window's picture).
    static QImage RowIn(const QImage &shot, QWidget *window, platform::CListCtrl &list, int row)
    {
        QRect rect;
        if (!list.GetItemRect(row, &rect, platform::LVIR_BOUNDS))
            return QImage();
        return AreaIn(shot, window, list.viewport(), rect);
    }
};

} // namespace stavlo_test
