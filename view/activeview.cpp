#include "view/activeview.h"

#include "document/kestrovadoc.h"
#include "view/kestrovaview.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

namespace {
QPointer<QMainWindow>& MainWindow()
{
    static QPointer<QMainWindow> window;
    return window;
}
} // namespace

void SetMainWindow(QMainWindow* window) { MainWindow() = window; }

QMainWindow* GetMainWindow() { return MainWindow(); }

CKestrovaView* GetActiveView()
{
    QMainWindow* window = GetMainWindow();
    auto* area = window ? qobject_cast<QMdiArea*>(window->centralWidget()) : nullptr;
    // The current window stays current while the main window is inactive (a dialog is
    // open), unlike the active one.
    QMdiSubWindow* current = area ? area->currentSubWindow() : nullptr;
    return current ? qobject_cast<CKestrovaView*>(current->widget()) : nullptr;
}

CKestrovaDoc* GetActiveDoc()
{
    CKestrovaView* view = GetActiveView();
    return view ? view->GetDocument() : nullptr;
}
