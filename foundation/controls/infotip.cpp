/*
 * A delayed tooltip window for one owner widget. Hover records a point and starts a single-shot
 * timer. OnTimer shows the tip only if the cursor is still at that point, optionally fetching
 * fresh text from m_textSource first. Only one tip is active at a time, tracked in g_activeTip.
 * While shown, a tip filters all application events and hides on keys, clicks, deactivation, or a
 * move outside the hide square.
 */
#include "foundation/controls/infotip.h"

#include "foundation/controls/besidecursor.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QToolTip>

#include <cstdlib>

// Milliseconds, as passed to QTimer::start.
std::int16_t g_infoTipDelay = 1000;

namespace {
// The cursor may stray this many pixels from the hover point in each direction before
// the tip goes.
constexpr int HIDE_SQUARE_HALF = 2;
// Space between the text and the tip's edge, left and right, top and bottom.
constexpr int MARGIN_X = 4;
constexpr int MARGIN_Y = 2;

// Shared by all tips. Show hides the previous tip first, so at most one tip is shown and filtering
// events.
CInfoTip* g_activeTip = nullptr;
} // namespace

QFont CInfoTip::TipFont() { return QToolTip::font(); }

CInfoTip::CInfoTip()
{
    setFont(TipFont());
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &CInfoTip::OnTimer);
}

CInfoTip::~CInfoTip()
{
    // A tip destroyed while active removes its filter and clears the pointer, so no later Show
    // calls Hide on it.
    if (g_activeTip == this) {
        qApp->removeEventFilter(this);
        g_activeTip = nullptr;
    }
}

bool CInfoTip::Create(QWidget* owner)
{
    m_owner = owner;
    // A tool-tip window that takes neither the focus nor the mouse.
    setParent(owner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus |
                         Qt::WindowTransparentForInput);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    return true;
}

CInfoTip* CInfoTip::GetActiveTip() { return g_activeTip; }

QRect CInfoTip::ScreenArea() const
{
    const QScreen* screen = QGuiApplication::screenAt(m_hoverPoint);
    if (screen == nullptr && m_owner)
        screen = m_owner->screen();
    return screen ? screen->availableGeometry() : QRect();
}

void CInfoTip::Hover(int x, int y, const QString& text)
{
    // x and y are in owner coordinates. A point outside the owner, or a tip already showing,
    // starts nothing.
    if (!m_hoverEnabled || !m_owner || !m_owner->rect().contains(x, y) || IsShowing())
        return;
    const QPoint screen = m_owner->mapToGlobal(QPoint(x, y));
    // A repeat of the same point does not restart the timer, so repeated calls at a still cursor
    // don't keep delaying the tip.
    if (screen == m_hoverPoint)
        return;
    m_text = text;
    m_hoverPoint = screen;
    m_timer.start(g_infoTipDelay);
}

void CInfoTip::OnTimer()
{
    // The cursor moved after Hover, so the tip waits for the next Hover.
    if (QCursor::pos() != m_hoverPoint)
        return;
    if (m_textSource && m_owner)
        m_text = m_textSource(m_owner->mapFromGlobal(m_hoverPoint));
    Show();
}

void CInfoTip::Show()
{
    if (!IsCreated())
        return;
    if (g_activeTip)
        g_activeTip->Hide();
    const QSize textSize = fontMetrics().boundingRect(QRect(), Qt::AlignLeft | Qt::AlignTop, m_text).size();
    // The text rectangle at m_offset is grown by the margins: text 80 by 14 gives a window 88 by
    // 18.
    const QRect window = QRect(m_offset, textSize).adjusted(-MARGIN_X, -MARGIN_Y, MARGIN_X, MARGIN_Y);
    setGeometry(PlaceBesideCursor(m_hoverPoint, window, ScreenArea()));
    show();
    g_activeTip = this;
    // The program's events tell when the tip has to go.
    qApp->installEventFilter(this);
}

void CInfoTip::Hide()
{
    if (!IsCreated())
        return;
    qApp->removeEventFilter(this);
    hide();
    // Stopping the timer keeps a pending Hover from reopening the tip.
    m_timer.stop();
    if (g_activeTip == this)
        g_activeTip = nullptr;
}

bool CInfoTip::IsOutsideHideSquare(const QPoint& screen) const
{
    const QPoint d = screen - m_hoverPoint;
    // With a half-width of 2, a move of 1 pixel in both x and y keeps the tip; a move of 2 in
    // either direction hides it.
    return std::abs(d.x()) >= HIDE_SQUARE_HALF || std::abs(d.y()) >= HIDE_SQUARE_HALF;
}

bool CInfoTip::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::ApplicationDeactivate:
        Hide();
        break;
    case QEvent::MouseMove:
        if (IsOutsideHideSquare(static_cast<QMouseEvent*>(event)->globalPosition().toPoint()))
            Hide();
        break;
    default:
        break;
    }
    // The event goes on to where it was going.
    return QWidget::eventFilter(watched, event);
}

void CInfoTip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::ToolTipBase));
    painter.setPen(palette().color(QPalette::ToolTipText));
    // The border is drawn one pixel in so its right and bottom edges fall inside the widget, and
    // the text is inset one pixel inside the border.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.drawText(rect().adjusted(1, 1, -1, -1), Qt::AlignLeft | Qt::AlignTop, m_text);
}
