#pragma once

#include "view/commandtarget.h"

#include <QMdiSubWindow>

#include <memory>

class CJobCommands;
class CKestrovaDoc;
class CKestrovaView;

// The window of one job in the main window's job area: it owns the job's document and
// shows its drawing view. Closing it asks to save a modified job first.
class CChildFrame : public QMdiSubWindow, public CCommandTarget {
    Q_OBJECT

public:
    // untitledName is the job's title until it is saved ("Kestrova1").
    CChildFrame(std::unique_ptr<CKestrovaDoc> doc, const QString& untitledName, QWidget* parent = nullptr);
    ~CChildFrame() override;

    CKestrovaDoc& GetDocument() const { return *m_doc; }
    CKestrovaView* GetView() const { return m_view; }
    CJobCommands& GetJobCommands() const { return *m_jobCommands; }

    // The job's title (see CKestrovaDoc::GetTitle), or the untitled name.
    QString GetTitle() const;
    // Shows the title again (after the job was saved under a new name or took the title
    // of an imported DXF file).
    void UpdateTitle();
    // Closes the window without asking to save (the user was asked already).
    void CloseWithoutAsking();

signals:
    void TitleChanged();
    // First thing when the window goes, while it and its view are still whole.
    void AboutToBeDestroyed(CChildFrame* frame);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::unique_ptr<CKestrovaDoc> m_doc;
    QString m_untitledName;
    CKestrovaView* m_view;
    std::unique_ptr<CJobCommands> m_jobCommands;
    bool m_askBeforeClosing = true;
};
