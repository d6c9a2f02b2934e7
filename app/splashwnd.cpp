#include "app/splashwnd.h"

#include "platform/resources.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace {
bool g_splashEnabled = true;
CSplashWnd* g_splashWnd = nullptr;

class SplashEventFilter;
QPointer<SplashEventFilter> g_filter;

// Offers every event of the program to the splash window while it is up. A key press
// arrives first as a shortcut request: once that closed the window, the key press that
// follows belongs to it too and is swallowed as well.
class SplashEventFilter : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && m_swallowKeyPress) {
            m_swallowKeyPress = false;
            Finish();
            return true;
        }
        if (event->type() == QEvent::ShortcutOverride && CSplashWnd::GetSplashWnd()) {
            event->accept();
            m_swallowKeyPress = true;
            CSplashWnd::HideSplashScreen();
            return true;
        }
        if (CSplashWnd::PreTranslateAppMessage(event))
            return true;
        return QObject::eventFilter(watched, event);
    }

    // Leaves the program's events alone from now on, unless the key press of a swallowed
    // shortcut request is still to come.
    void Finish()
    {
        if (m_swallowKeyPress)
            return;
        QCoreApplication::instance()->removeEventFilter(this);
        g_filter = nullptr;
        deleteLater();
    }

private:
    bool m_swallowKeyPress = false;
};

bool IsKeyOrButtonPress(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonDblClick:
        return true;
    default:
        return false;
    }
}
} // namespace

void CSplashWnd::EnableSplashScreen(bool enable) { g_splashEnabled = enable; }

CSplashWnd* CSplashWnd::GetSplashWnd() { return g_splashWnd; }

void CSplashWnd::ShowSplashScreen(QWidget* parent, std::function<void()> afterClosing)
{
    if (!g_splashEnabled || g_splashWnd)
        return;
    const QPixmap bitmap(ResourceFilePath(QString::fromLatin1(BITMAP_NAME)));
    if (bitmap.isNull())
        return;
    g_splashWnd = new CSplashWnd(bitmap, parent, std::move(afterClosing));
    if (!g_filter) {
        g_filter = new SplashEventFilter(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(g_filter);
    }
    g_splashWnd->show();
    g_splashWnd->repaint();
}

CSplashWnd::CSplashWnd(const QPixmap& bitmap, QWidget* parent, std::function<void()> afterClosing)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_bitmap(bitmap),
      m_parent(parent),
      m_afterClosing(std::move(afterClosing))
{
    setObjectName(QStringLiteral("Splash"));
    setAttribute(Qt::WA_DeleteOnClose);
    setCursor(Qt::ArrowCursor);
    setFixedSize(m_bitmap.deviceIndependentSize().toSize());
    // Centred over the parent, or over the screen while the parent has no place yet.
    const QRect over = parent && parent->isVisible() ? parent->frameGeometry() : screen()->availableGeometry();
    move(over.center() - rect().center());
    m_timer.start(DISPLAY_MS, this);
}

CSplashWnd::~CSplashWnd()
{
    if (g_splashWnd == this)
        g_splashWnd = nullptr;
}

bool CSplashWnd::PreTranslateAppMessage(QEvent* event)
{
    if (!g_splashWnd || !IsKeyOrButtonPress(event->type()))
        return false;
    HideSplashScreen();
    return true;
}

void CSplashWnd::HideSplashScreen()
{
    CSplashWnd* splash = g_splashWnd;
    if (!splash)
        return;
    g_splashWnd = nullptr;
    splash->m_timer.stop();
    if (g_filter)
        g_filter->Finish();
    // What follows (a modal dialog) must not start inside the event that closed the
    // window, nor inside a message box that is about to show: it waits for the event
    // loop, and does not come at all when the parent is gone by then.
    if (splash->m_afterClosing && splash->m_parent)
        QTimer::singleShot(0, splash->m_parent, std::move(splash->m_afterClosing));
    if (splash->m_parent)
        splash->m_parent->update();
    splash->close();
}

void CSplashWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_bitmap);
}

void CSplashWnd::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_timer.timerId())
        HideSplashScreen();
    else
        QWidget::timerEvent(event);
}
