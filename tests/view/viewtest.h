#pragma once

#include "document/kestrovadoc.h"
#include "support/fixtures.h"
#include "view/activeview.h"
#include "view/kestrovaview.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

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
