#pragma once

#include "app/childframe.h"
#include "app/kestrovaapp.h"
#include "app/mainframe.h"
#include "document/filechooser.h"
#include "document/kestrovadoc.h"
#include "support/fixtures.h"
#include "view/kestrovaview.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QEvent>

#include <gtest/gtest.h>

#include <memory>

// Answers file dialogs with the files the test names, and counts the requests.
class ScriptedChooser : public IFileChooser {
public:
    QString ChooseFileToOpen(const FileDialogRequest& request) override { return Next(request); }
    QString ChooseFileToSave(const FileDialogRequest& request) override { return Next(request); }

    QStringList answers;
    std::vector<FileDialogRequest> requests;

private:
    QString Next(const FileDialogRequest& request)
    {
        requests.push_back(request);
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }
};

// The program started in a temporary installation with a redirected profile; message
// boxes are recorded and answered, file dialogs scripted.
class AppTest : public ::testing::Test {
protected:
    AppTest()
    {
        for (const char* name : {"kestrova", "Kestrova.html", "Tips.txt"})
            m_installation.WriteFile(QString::fromLatin1(name), "x");
        m_installation.WriteFile(QStringLiteral("Data/ReferenceDb.dat"), "A4, 297.000000, 210.000000, ISO sheet\r\n");
    }
    ~AppTest() override { Stop(); }

    // Starts the program; false when start-up ended it. The splash window shows only
    // when the test asks for it.
    bool Start(const QStringList& arguments = {QStringLiteral("kestrova")})
    {
        m_app = std::make_unique<CKestrovaApp>();
        const bool started = m_app->InitInstance(m_showSplash ? arguments : arguments + QStringList{"--no-splash"});
        m_previousChooser = SetFileChooser(&m_chooser);
        return started;
    }
    void Stop()
    {
        if (!m_app)
            return;
        SetFileChooser(m_previousChooser);
        m_app->ExitInstance(0);
        m_app.reset();
        ProcessDeletions();
    }
    static void ProcessDeletions() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    CMainFrame& Frame() { return *m_app->GetMainFrame(); }
    CChildFrame* Active() { return Frame().GetActiveChild(); }
    bool Run(int id) { return Frame().ExecuteCommand(id); }
    // Drops the file on the main window as a file manager does: the drop goes where the
    // drag entered and was taken.
    void DropFile(const QString& path)
    {
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(path)});
        QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&Frame(), &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&Frame(), &drop);
    }

    TempInstallation m_installation;
    MessageRecorder m_messages;
    ScriptedChooser m_chooser;
    IFileChooser* m_previousChooser = nullptr;
    std::unique_ptr<CKestrovaApp> m_app;
    bool m_showSplash = false;
};
