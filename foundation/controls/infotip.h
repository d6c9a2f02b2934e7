#pragma once

#include <QFont>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <functional>

// How long the mouse must rest before a tip shows, in milliseconds.
extern std::int16_t g_infoTipDelay;

// A small bordered popup that shows a line or two of text near the mouse once the mouse
// has rested for a moment over its owner window. The owner reports every mouse move with
// Hover; the tip shows after g_infoTipDelay milliseconds at the same point, at the offset
// from it or, where an edge of the screen would cut it off, as far on the other side of
// the cursor; it goes as soon as the mouse leaves the 4 by 4 pixel square around that
// point, a button is pressed or a key is pressed anywhere in the program. At most one tip
// shows at a time.
//
// The tip never grabs the mouse: it watches the program's events while it shows, so the
// click that dismisses it still reaches the window under the cursor, and so does the key.
class CInfoTip : public QWidget {
    Q_OBJECT

public:
    // The distance of the tip's top-left corner from the hover point, unless the owner
    // sets another.
    static constexpr int DEFAULT_OFFSET_X = 10;
    static constexpr int DEFAULT_OFFSET_Y = 5;

    CInfoTip();
    ~CInfoTip() override;

    // The font of every tip's text: the platform's tool-tip font.
    static QFont TipFont();

    // Makes the popup window, owned by owner, whose client area the tip watches; the tip
    // is disabled until the owner enables it.
    bool Create(QWidget* owner);
    bool IsCreated() const { return m_owner != nullptr; }

    void SetOffset(int x, int y) { m_offset = QPoint(x, y); }
    QPoint GetOffset() const { return m_offset; }
    void EnableHover(bool enable) { m_hoverEnabled = enable; }
    bool IsHoverEnabled() const { return m_hoverEnabled; }

    // A mouse move over the owner, in its client coordinates, with the text for that
    // point. A new point takes the text and starts the delay again; the same point keeps
    // the text it has. Ignored while disabled, outside the owner's client area, and while
    // the tip shows (the moves that end a showing tip are its own business).
    void Hover(int x, int y, const QString& text);
    // Where the owner can tell the text for a point of its client area afresh, the tip
    // asks it when it shows: what lies under the resting mouse may have changed during the
    // delay (a zoom), and the tip tells what is there when it appears.
    void SetTextSource(std::function<QString(const QPoint&)> source) { m_textSource = std::move(source); }
    // Shows the tip at the hover point (the active tip, if another, goes first).
    void Show();
    void Hide();

    const QString& GetText() const { return m_text; }
    bool IsShowing() const { return GetActiveTip() == this; }
    // The tip that shows, or null.
    static CInfoTip* GetActiveTip();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnTimer();
    // The part of the screen under the hover point that windows may cover; empty when no
    // screen is known.
    QRect ScreenArea() const;
    // Whether a cursor at that screen position has left the square around the hover point.
    bool IsOutsideHideSquare(const QPoint& screen) const;

    QPointer<QWidget> m_owner;
    QString m_text;
    QPoint m_offset{DEFAULT_OFFSET_X, DEFAULT_OFFSET_Y};
    // Screen position where the mouse last came to rest; none before the first hover.
    QPoint m_hoverPoint{-1, -1};
    bool m_hoverEnabled = false;
    QTimer m_timer;
    std::function<QString(const QPoint&)> m_textSource;
};
