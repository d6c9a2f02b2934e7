#pragma once

#include "document/kestrovadoc.h"
#include "platform/archive.h"
#include "support/fixtures.h"
#include "view/activeview.h"
#include "view/kestrovaview.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QByteArray>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

// A job shown in a view inside a main window's job area, so that the view is the active
// one; the profile is redirected and message boxes are recorded.
class ViewTest : public ::testing::Test {
protected:
    ViewTest()
    {
        m_window.setCentralWidget(m_area);
        m_window.resize(1200, 900);
        auto* frame = m_area->addSubWindow(m_view);
        frame->show();
        m_window.show();
        SetMainWindow(&m_window);
        m_view->OnInitialUpdate();
        m_area->setActiveSubWindow(frame);
    }
    ~ViewTest() override
    {
        SetMainWindow(nullptr);
        delete m_area; // the view goes before the document
    }

    CKestrovaView& View() { return *m_view; }
    CKestrovaDoc& Doc() { return *m_doc; }
    const CBox2D& Window() { return m_view->GetViewExtents().GetWindow(); }

    // The job as a command finds it: its bytes as saving would write them, and its
    // modified mark.
    struct JobState {
        QByteArray bytes;
        bool modified = false;
    };
    JobState JobNow()
    {
        CArchive archive = CArchive::ForStoring();
        Doc().Serialize(archive);
        return {archive.Data(), Doc().IsModified()};
    }
    // What a command that found the job without undo steps left behind: when it changed
    // the job, one undo step, which gives the job back byte for byte, and the job marked
    // modified; when it changed nothing, no step and the mark as it was.
    void ExpectAStepOnlyForAChange(const JobState& before)
    {
        CUndoManager& undo = Doc().GetUndoManager();
        if (JobNow().bytes == before.bytes) {
            EXPECT_FALSE(undo.CanUndo()) << "a step for no change";
            EXPECT_EQ(Doc().IsModified(), before.modified);
            return;
        }
        EXPECT_TRUE(Doc().IsModified());
        ASSERT_TRUE(undo.Undo());
        EXPECT_FALSE(undo.CanUndo()) << "more than one step";
        EXPECT_EQ(JobNow().bytes, before.bytes);
    }

    // The window the view shows is finite and its mapping follows it: the window's centre
    // lands in the client area and is read back there within a pixel, and Zoom In goes on
    // from the window.
    void ExpectUsableView()
    {
        const CBox2D window = Window();
        for (const double edge : {window.xmin, window.ymin, window.xmax, window.ymax})
            ASSERT_TRUE(std::isfinite(edge)) << edge;
        ASSERT_TRUE(std::isfinite(window.GetWidth()) && std::isfinite(window.GetHeight()));
        const QPoint centre = View().GetMapping().ModelToDevice(window.GetCenter());
        EXPECT_TRUE(View().viewport()->rect().contains(centre)) << centre.x() << " " << centre.y();
        const CPoint2D back = View().ClientToModel(centre);
        const double pixel = 2 * std::max(window.GetWidth(), window.GetHeight()) / View().viewport()->width();
        EXPECT_NEAR(back.x, window.GetCenter().x, pixel);
        EXPECT_NEAR(back.y, window.GetCenter().y, pixel);
        View().OnViewZoomIn();
        EXPECT_LT(Window().GetWidth(), window.GetWidth());
        EXPECT_TRUE(std::isfinite(Window().xmin) && std::isfinite(Window().xmax));
    }

    TempInstallation m_installation;
    MessageRecorder m_messages;
    std::unique_ptr<CKestrovaDoc> m_doc = std::make_unique<CKestrovaDoc>();
    QMainWindow m_window;
    QMdiArea* m_area = new QMdiArea;
    CKestrovaView* m_view = new CKestrovaView(*m_doc);
};

inline void ExpectBox(const CBox2D& box, double xmin, double ymin, double xmax, double ymax, double tolerance = 1e-9)
{
    EXPECT_NEAR(box.xmin, xmin, tolerance);
    EXPECT_NEAR(box.ymin, ymin, tolerance);
    EXPECT_NEAR(box.xmax, xmax, tolerance);
    EXPECT_NEAR(box.ymax, ymax, tolerance);
}
