#pragma once

#include <QBasicTimer>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <functional>

class QEvent;

// The start-up picture: shown over the main window once its bars exist, closed after
// three seconds or by the first key press or mouse-button press anywhere in the program,
// which it swallows. Its end hands over to whatever follows it (the tip of the day).
// At most one exists; it deletes itself when it closes.
class CSplashWnd : public QWidget {
    Q_OBJECT

public:
    static constexpr int DISPLAY_MS = 3000;
    static constexpr const char* BITMAP_NAME = "bitmaps/splash.png";

    // Whether ShowSplashScreen shows anything (the command line may say no).
    static void EnableSplashScreen(bool enable);
    // Shows the splash window over the parent, unless it is disabled, already shown or
    // its picture is missing. afterClosing runs once, after the window has closed.
    static void ShowSplashScreen(QWidget* parent, std::function<void()> afterClosing = {});
    // Offered every event of the program while the window is up: a key press or a mouse
    // press closes it and is swallowed (true); anything else passes (false).
    static bool PreTranslateAppMessage(QEvent* event);
    // Closes the window now (nothing happens when none is shown); what follows it runs
    // once control is back in the event loop.
    static void HideSplashScreen();
    // The window while it is shown, else null.
    static CSplashWnd* GetSplashWnd();

    ~CSplashWnd() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    CSplashWnd(const QPixmap& bitmap, QWidget* parent, std::function<void()> afterClosing);

    QPixmap m_bitmap;
    QBasicTimer m_timer;
    QPointer<QWidget> m_parent;
    std::function<void()> m_afterClosing;
};
