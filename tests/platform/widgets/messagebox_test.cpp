/*
 * Checks which window owns a message box shown through the real ShowMessageBox sink, and that the
 * box is centred over that window, or over the primary screen's available area when there is no
 * owner. The fixture installs that sink for each test and puts the previous one back afterwards.
 * Each case shows and activates windows as its row asks. ShowAndClose then arranges for the modal
 * box to be recorded and closed as soon as it appears, and only after that asks for a message.
 */
#include "platform/widgets/messagebox.h"

#include "resources/stringids.h"
#include "support/modaldriver.h"

#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

namespace {

enum class Window { none, main, other };

// A main window and another window, placed apart from each other and from the middle of
// the screen, shown as a case asks.
struct Windows {
    QMainWindow main;
    QWidget other;

    QWidget* Get(Window which)
    {
        switch (which) {
        case Window::main: return &main;
        case Window::other: return &other;
        case Window::none: break;
        }
        return nullptr;
    }
};

// What a message box shown through the program's sink belonged to and where it stood.
struct ShownBox {
    QWidget* owner = nullptr;
    QRect geometry;
};

class MessageBoxOwner : public ::testing::Test {
protected:
    MessageBoxOwner() : m_previous(SetMessageSink(&ShowMessageBox)) {}
    ~MessageBoxOwner() override { SetMessageSink(std::move(m_previous)); }

    // Shows a message, notes its box and closes it with its OK button.
    static ShownBox ShowAndClose()
    {
        ShownBox shown;
        // The box is modal, so this handler has to close it for ShowMessage to return.
        WhenModalShows(QString(), [&shown](QDialog& dialog) {
            shown = {dialog.parentWidget(), dialog.geometry()};
            auto* box = qobject_cast<QMessageBox*>(&dialog);
            if (box)
                box->button(QMessageBox::Ok)->click();
            else
                dialog.reject();
        });
        EXPECT_EQ(ShowMessage(IDS_FILE_MISSING), IDOK);
        return shown;
    }

    MessageSink m_previous;
};

TEST_F(MessageBoxOwner, CentresOverTheActiveWindowElseTheMainWindow)
{
    const struct {
        const char* name;
        bool showMain;
        bool showOther;
        Window active;
        Window owner;
    } cases[] = {
        {"another window is active", true, true, Window::other, Window::other},
        {"the main window is active", true, true, Window::main, Window::main},
        {"no window is active", true, true, Window::none, Window::main},
        {"no window is active and no main window is shown", false, true, Window::none, Window::other},
        {"nothing is shown", false, false, Window::none, Window::none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Windows windows;
        windows.main.setGeometry(0, 0, 640, 440);
        // The two centres, (320,220) and (580,430), differ, so the position check separates the
        // two owners just as the parent pointer does.
        windows.other.setGeometry(400, 300, 360, 260);
        windows.main.setVisible(c.showMain);
        windows.other.setVisible(c.showOther);
        if (QWidget* active = windows.Get(c.active)) {
            active->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(active));
        } else {
            // Pending show and activation events are handled first, so that none of them activates
            // a window after activation has been cleared.
            QCoreApplication::processEvents();
            QApplication::setActiveWindow(nullptr);
        }

        const ShownBox shown = ShowAndClose();

        QWidget* owner = windows.Get(c.owner);
        EXPECT_EQ(shown.owner, owner);
        // With no owner the box is expected in the middle of the primary screen's available area;
        // a box up to two pixels off, counting x and y together, still passes.
        const QPoint middle =
            owner ? owner->geometry().center() : QGuiApplication::primaryScreen()->availableGeometry().center();
        EXPECT_LE((shown.geometry.center() - middle).manhattanLength(), 2)
            << "box at " << shown.geometry.x() << "," << shown.geometry.y() << " size " << shown.geometry.width()
            << "x" << shown.geometry.height() << ", middle " << middle.x() << "," << middle.y();
    }
}

} // namespace
