#pragma once

#include "view/input/inputbar.h"
#include "viewtest.h"

#include <QDockWidget>

// A view whose main window docks an Input Bar, as the program's main window does.
class InputBarWidgetTest : public ViewTest {
protected:
    InputBarWidgetTest()
    {
        auto* dock = new QDockWidget(&m_window);
        dock->setWidget(m_bar);
        m_window.addDockWidget(Qt::TopDockWidgetArea, dock);
        // The bar is there now: the view's first update fills its list.
        View().OnInitialUpdate();
    }

    CInputBar& Bar() { return *m_bar; }

    CInputBar* m_bar = new CInputBar;
};
