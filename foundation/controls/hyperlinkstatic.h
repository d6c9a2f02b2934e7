#pragma once

#include <QColor>
#include <QLabel>
#include <QString>

// A static text that behaves as a hyperlink: underlined, in the link colour (the visited
// colour once opened, the highlight colour while the mouse is over it), with a hand
// cursor and the link as its tooltip. A click opens the link. Only web and mail links
// (http, https, mailto) are opened, by the desktop's handler for them; anything else is
// refused, so no link ever starts a program or opens a local file.
class CHyperlinkStatic : public QLabel {
    Q_OBJECT

public:
    // Codes of GotoURL: above 32 means the link was opened.
    static constexpr int URL_OPENED = 33;
    static constexpr int URL_ACCESS_DENIED = 5;
    static constexpr int URL_NO_HANDLER = 31;

    // An empty link takes the text; an empty text shows the link.
    explicit CHyperlinkStatic(const QString& text, const QString& link = {}, QWidget* parent = nullptr);

    const QString& GetLink() const { return m_link; }
    void SetLink(const QString& link);
    bool IsVisited() const { return m_visited; }
    void SetVisited(bool visited);
    bool IsHovering() const { return m_hovering; }
    // The colour the text is drawn in now.
    QColor GetTextColor() const;
    // Whether PositionWindow fits the control to its text (on by default).
    void SetAdjustSize(bool on) { m_adjustSize = on; }

    // Fits the control to its text, keeping the edge its alignment names: the right edge
    // for right alignment, the middle for centred text, else the left edge; vertically
    // the middle for vertically centred text, else the top.
    void PositionWindow();

    // Opens the link and answers a code: URL_OPENED, URL_ACCESS_DENIED for a link that
    // is not a web or mail address, URL_NO_HANDLER when the desktop could not open it.
    static int GotoURL(const QString& link);
    // The message "Unable to open hyperlink:" with the text for the code.
    static void ReportError(int code);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void OnClicked();
    void SetHovering(bool on);
    void UpdateColor();

    QColor m_hoverColor;
    bool m_hovering = false;
    bool m_visited = false;
    bool m_adjustSize = true;
    QString m_link;
};
