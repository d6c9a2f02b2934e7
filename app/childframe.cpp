#include "app/childframe.h"

#include "app/jobcommands.h"
#include "document/kestrovadoc.h"
#include "foundation/controls/boldfontdialog.h"
#include "view/kestrovaview.h"

#include <QCloseEvent>

CChildFrame::CChildFrame(std::unique_ptr<CKestrovaDoc> doc, const QString& untitledName, QWidget* parent)
    : QMdiSubWindow(parent), m_doc(std::move(doc)), m_untitledName(untitledName),
      m_view(new CKestrovaView(*m_doc)), m_jobCommands(std::make_unique<CJobCommands>(*this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWidget(m_view);
    setWindowIcon(ProgramIcon());
    UpdateTitle();
}

CChildFrame::~CChildFrame()
{
    emit AboutToBeDestroyed(this);
    // The view draws the document until it goes, so it goes first.
    delete m_view;
}

QString CChildFrame::GetTitle() const
{
    const QString& title = m_doc->GetTitle();
    return title.isEmpty() ? m_untitledName : title;
}

void CChildFrame::UpdateTitle()
{
    setWindowTitle(GetTitle());
    emit TitleChanged();
}

void CChildFrame::CloseWithoutAsking()
{
    m_askBeforeClosing = false;
    close();
}

void CChildFrame::closeEvent(QCloseEvent* event)
{
    // A command of this job waits for input inside its handler, which uses the view and
    // the job: it is cancelled, and the window closes once the handler has returned.
    if (m_view->IsWaitingForInput()) {
        event->ignore();
        m_view->CancelInput([this] { close(); });
        return;
    }
    if (m_askBeforeClosing && !m_jobCommands->SaveModified()) {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
}
