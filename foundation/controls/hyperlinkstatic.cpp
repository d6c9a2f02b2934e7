/*
 * A QLabel that acts as a link. The constructor sets the text, underline, cursor and tooltip.
 * Mouse enter and leave toggle hovering, and a left-button release inside the label calls
 * OnClicked. OnClicked opens the link through GotoURL; on success it marks the link visited,
 * otherwise it beeps and shows ReportError's message. Every change of hovering or visited state
 * goes through UpdateColor, which resets the text colour from GetTextColor.
 */
#include "foundation/controls/hyperlinkstatic.h"

#include "platform/messages.h"
#include "platform/resources.h"
#include "resources/stringids.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMouseEvent>
#include <QUrl>

#include <array>
#include <utility>

namespace {
const QColor LINK_COLOR(0, 0, 238);
const QColor VISITED_COLOR(85, 26, 139);

// The texts of the codes that GotoURL and the desktop can answer.
constexpr std::array<std::pair<int, int>, 13> ERROR_TEXTS{{
    {0, IDS_LINK_OUT_OF_RESOURCES},
    {2, IDS_LINK_FILE_NOT_FOUND},
    {3, IDS_LINK_PATH_NOT_FOUND},
    {5, IDS_LINK_ACCESS_DENIED},
    {8, IDS_LINK_OUT_OF_MEMORY},
    {11, IDS_LINK_BAD_FORMAT},
    {26, IDS_LINK_SHARING_VIOLATION},
    {27, IDS_LINK_ASSOCIATION_INCOMPLETE},
    {28, IDS_LINK_DDE_TIMEOUT},
    {29, IDS_LINK_DDE_FAILED},
    {30, IDS_LINK_DDE_BUSY},
    {31, IDS_LINK_NO_ASSOCIATION},
    {32, IDS_LINK_DLL_NOT_FOUND},
}};

QString ErrorText(int code)
{
    // Searches the code table in order: code 31 gives IDS_LINK_NO_ASSOCIATION.
    for (const auto& [known, id] : ERROR_TEXTS) {
        if (known == code)
            return LoadString(id);
    }
    // A code not in the table is put into the unknown-error text as a number, such as "7".
    return FormatMessageText(LoadString(IDS_LINK_UNKNOWN_ERROR), {QString::number(code)});
}

bool IsWebOrMailLink(const QUrl& url)
{
    // The scheme is compared in lower case, so "HTTPS" passes. An invalid URL fails whatever its
    // scheme.
    const QString scheme = url.scheme().toLower();
    return url.isValid()
           && (scheme == QStringLiteral("http") || scheme == QStringLiteral("https")
               || scheme == QStringLiteral("mailto"));
}
} // namespace

CHyperlinkStatic::CHyperlinkStatic(const QString& text, const QString& link, QWidget* parent)
    : QLabel(text, parent), m_hoverColor(palette().color(QPalette::Highlight)), m_link(link)
{
    // The link falls back to the text and the text to the link. When both are empty, the label
    // stays empty with an empty link.
    if (m_link.isEmpty())
        m_link = text;
    if (text.isEmpty())
        setText(m_link);
    // Plain text, so a link containing markup is shown literally.
    setTextFormat(Qt::PlainText);
    QFont linkFont = font();
    linkFont.setUnderline(true);
    setFont(linkFont);
    setCursor(Qt::PointingHandCursor);
    setToolTip(m_link);
    UpdateColor();
}

void CHyperlinkStatic::SetLink(const QString& link)
{
    m_link = link;
    setToolTip(m_link);
}

void CHyperlinkStatic::SetVisited(bool visited)
{
    m_visited = visited;
    UpdateColor();
}

QColor CHyperlinkStatic::GetTextColor() const
{
    if (m_hovering)
        return m_hoverColor;
    return m_visited ? VISITED_COLOR : LINK_COLOR;
}

void CHyperlinkStatic::PositionWindow()
{
    if (!m_adjustSize)
        return;
    const QRect old = geometry();
    // Measures the text on one line in the current font; the control takes exactly this size.
    const QSize size = fontMetrics().size(Qt::TextSingleLine, text());
    QRect fitted(old.topLeft(), size);
    const Qt::Alignment align = alignment();
    // For centred text in an old rect 100 wide at x 10 with text 60 wide, the new left is 10 + 20
    // = 30, which keeps the middle at 60.
    if (align & Qt::AlignHCenter)
        fitted.moveLeft(old.left() + (old.width() - size.width()) / 2);
    else if (align & Qt::AlignRight)
        fitted.moveRight(old.right());
    if (align & Qt::AlignVCenter)
        fitted.moveTop(old.top() + (old.height() - size.height()) / 2);
    setGeometry(fitted);
}

int CHyperlinkStatic::GotoURL(const QString& link)
{
    const QUrl url = QUrl::fromUserInput(link.trimmed());
    if (!IsWebOrMailLink(url))
        return URL_ACCESS_DENIED;
    // Both failure codes are in ErrorText's table, so ReportError finds a text for each of them.
    return QDesktopServices::openUrl(url) ? URL_OPENED : URL_NO_HANDLER;
}

void CHyperlinkStatic::ReportError(int code)
{
    ShowMessageText(IDS_LINK_UNABLE_TO_OPEN, LoadString(IDS_LINK_UNABLE_TO_OPEN) + ErrorText(code),
                    MessageButtons::Ok, MessageIcon::Warning);
}

void CHyperlinkStatic::enterEvent(QEnterEvent* event)
{
    QLabel::enterEvent(event);
    SetHovering(true);
}

void CHyperlinkStatic::leaveEvent(QEvent* event)
{
    QLabel::leaveEvent(event);
    SetHovering(false);
}

void CHyperlinkStatic::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    // Opens only when the button is released over the label, so dragging off before release
    // cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        OnClicked();
}

void CHyperlinkStatic::showEvent(QShowEvent* event)
{
    QLabel::showEvent(event);
    // Fits the geometry the label has at the moment it becomes visible.
    PositionWindow();
}

void CHyperlinkStatic::OnClicked()
{
    const int result = GotoURL(m_link);
    // Above 32 means success, as URL_OPENED is 33.
    if (result > 32) {
        SetVisited(true);
    } else {
        QApplication::beep();
        ReportError(result);
    }
}

void CHyperlinkStatic::SetHovering(bool on)
{
    m_hovering = on;
    UpdateColor();
}

void CHyperlinkStatic::UpdateColor()
{
    QPalette colors = palette();
    colors.setColor(QPalette::WindowText, GetTextColor());
    setPalette(colors);
}
