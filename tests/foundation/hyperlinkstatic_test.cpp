/*
 * Checks the hyperlink label: how its shown text and its link stand in for each other, how its
 * colour follows hover and visited state, which links a click or GotoURL opens, how a refused link
 * is reported, and how PositionWindow fits the widget to its text. UrlCatcher and MessageRecorder
 * catch the addresses opened and the messages shown while they live, so no browser or message box
 * appears. Each test that clicks or opens a link creates them before the widget it watches.
 */
#include "foundation/controls/hyperlinkstatic.h"

#include "resources/stringids.h"
#include "support/fixtures.h"
#include "support/urlcatcher.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEnterEvent>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <vector>

namespace {

// The palette colours expected for an unvisited and for a visited link. The widget keeps them in
// its WindowText role.
const QColor LINK_COLOR(0, 0, 238);
const QColor VISITED_COLOR(85, 26, 139);

TEST(HyperlinkStatic, LinkAndTextStandInForEachOther)
{
    // Given only a text, the text is also the link, and the tooltip always shows the link.
    const CHyperlinkStatic byText(QStringLiteral("https://kestrova.example/help"));
    EXPECT_EQ(byText.GetLink(), QStringLiteral("https://kestrova.example/help"));
    EXPECT_EQ(byText.toolTip(), byText.GetLink());

    // An empty text with a link makes the link the shown text.
    const CHyperlinkStatic byLink(QString(), QStringLiteral("mailto:support@kestrova.example"));
    EXPECT_EQ(byLink.text(), QStringLiteral("mailto:support@kestrova.example"));

    CHyperlinkStatic both(QStringLiteral("Our web site"), QStringLiteral("https://kestrova.example"));
    EXPECT_EQ(both.text(), QStringLiteral("Our web site"));
    // A link built with both text and link gets an underlined font and a pointing-hand cursor.
    EXPECT_TRUE(both.font().underline());
    EXPECT_EQ(both.cursor().shape(), Qt::PointingHandCursor);
    // SetLink refreshes the tooltip, so the tooltip follows the new link and not the one given at
    // construction.
    both.SetLink(QStringLiteral("https://other.example"));
    EXPECT_EQ(both.toolTip(), QStringLiteral("https://other.example"));
}

TEST(HyperlinkStatic, ColourFollowsHoverAndVisitedState)
{
    CHyperlinkStatic link(QStringLiteral("https://kestrova.example"));
    EXPECT_EQ(link.GetTextColor(), LINK_COLOR);
    EXPECT_EQ(link.palette().color(QPalette::WindowText), LINK_COLOR);

    // An enter event sent straight to the widget sets the hover state without moving the real
    // cursor. While hovering, GetTextColor gives the palette's Highlight colour instead of
    // LINK_COLOR.
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(&link, &enter);
    EXPECT_TRUE(link.IsHovering());
    EXPECT_EQ(link.GetTextColor(), link.palette().color(QPalette::Highlight));

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&link, &leave);
    EXPECT_FALSE(link.IsHovering());
    // Once the pointer has left, the visited state puts VISITED_COLOR into WindowText.
    link.SetVisited(true);
    EXPECT_EQ(link.palette().color(QPalette::WindowText), VISITED_COLOR);
}

TEST(HyperlinkStatic, ClickOpensAWebAddressAndMarksItVisited)
{
    UrlCatcher catcher;
    MessageRecorder messages;
    CHyperlinkStatic link(QStringLiteral("www.kestrova.example"));
    // The widget is given a size so that the click point (5, 5) lies inside it.
    link.resize(100, 20);
    QTest::mouseClick(&link, Qt::LeftButton, {}, QPoint(5, 5));

    ASSERT_EQ(catcher.opened.size(), 1u);
    EXPECT_EQ(catcher.opened[0], QUrl(QStringLiteral("http://www.kestrova.example")));
    EXPECT_TRUE(link.IsVisited());
    // A link that opens shows no message.
    EXPECT_TRUE(messages.Messages().empty());

    // A right click at the same point must not open the link again, so the count stays at one.
    QTest::mouseClick(&link, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(catcher.opened.size(), 1u) << "only the left button clicks";
}

TEST(HyperlinkStatic, OnlyWebAndMailLinksAreOpened)
{
    UrlCatcher catcher;
    // Each case pairs a link with the code GotoURL returns. Only http and https, in any letter
    // case, and mailto are opened, and a space inside an address does not stop it. File URLs, bare
    // paths, ftp and the empty string are denied.
    const struct {
        const char* link;
        int code;
    } cases[] = {
        {"https://kestrova.example/a b", CHyperlinkStatic::URL_OPENED},
        {"HTTP://KESTROVA.EXAMPLE", CHyperlinkStatic::URL_OPENED},
        {"mailto:support@kestrova.example", CHyperlinkStatic::URL_OPENED},
        {"file:///etc/passwd", CHyperlinkStatic::URL_ACCESS_DENIED},
        {"/usr/bin/xterm", CHyperlinkStatic::URL_ACCESS_DENIED},
        {"ftp://kestrova.example", CHyperlinkStatic::URL_ACCESS_DENIED},
        {"", CHyperlinkStatic::URL_ACCESS_DENIED},
    };
    // Counts the successes expected so far. After each case the catcher must hold exactly that
    // many addresses, so a denied link adds none.
    std::size_t opened = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        EXPECT_EQ(CHyperlinkStatic::GotoURL(QString::fromUtf8(c.link)), c.code);
        if (c.code == CHyperlinkStatic::URL_OPENED)
            ++opened;
        EXPECT_EQ(catcher.opened.size(), opened);
    }
}

TEST(HyperlinkStatic, RefusedLinkIsReportedAndStaysUnvisited)
{
    UrlCatcher catcher;
    MessageRecorder messages;
    // A refused click shows one warning, made of the unable-to-open prefix and the access-denied
    // text. The link stays unvisited.
    CHyperlinkStatic link(QStringLiteral("file:///etc/passwd"));
    link.resize(100, 20);
    QTest::mouseClick(&link, Qt::LeftButton, {}, QPoint(5, 5));

    EXPECT_TRUE(catcher.opened.empty());
    EXPECT_FALSE(link.IsVisited());
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].text,
              QStringLiteral("Unable to open hyperlink:\n\n"
                             "The operating system denied\naccess to the specified file."));
    EXPECT_EQ(messages.Messages()[0].icon, MessageIcon::Warning);
}

TEST(HyperlinkStatic, ErrorTexts)
{
    MessageRecorder messages;
    // ReportError is static and turns a code into a message. Codes 26 and 31 have their own texts,
    // while 12 falls back to a text that names the number. Every message carries the id
    // IDS_LINK_UNABLE_TO_OPEN.
    CHyperlinkStatic::ReportError(26);
    CHyperlinkStatic::ReportError(12);
    CHyperlinkStatic::ReportError(31);
    ASSERT_EQ(messages.Messages().size(), 3u);
    EXPECT_EQ(messages.Messages()[0].text,
              QStringLiteral("Unable to open hyperlink:\n\nA sharing violation occurred. "));
    EXPECT_EQ(messages.Messages()[1].text, QStringLiteral("Unable to open hyperlink:\n\nUnknown Error (12) occurred."));
    EXPECT_EQ(messages.Messages()[2].text,
              QStringLiteral("Unable to open hyperlink:\n\nThere is no application associated\nwith the given "
                             "filename extension."));
    EXPECT_EQ(messages.Ids(), (std::vector<int>{IDS_LINK_UNABLE_TO_OPEN, IDS_LINK_UNABLE_TO_OPEN,
                                                IDS_LINK_UNABLE_TO_OPEN}));
}

TEST(HyperlinkStatic, FittingToTheTextKeepsTheAlignedEdge)
{
    QWidget parent;
    // The old box covers x 10 to 309 and y 20 to 59. PositionWindow shrinks it to the single-line
    // size of the text and keeps the edge the alignment names. Left alignment keeps x 10, right
    // alignment keeps the right edge at 309, and centred alignment keeps the centre (159, 39) to
    // within a pixel.
    const QRect old(10, 20, 300, 40);
    const struct {
        const char* name;
        Qt::Alignment alignment;
        int left;  // -1: the right edge is kept
        int top;
    } cases[] = {
        {"left", Qt::AlignLeft | Qt::AlignTop, 10, 20},
        {"right", Qt::AlignRight | Qt::AlignTop, -1, 20},
        {"centred", Qt::AlignCenter, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CHyperlinkStatic link(QStringLiteral("https://kestrova.example"), {}, &parent);
        link.setAlignment(c.alignment);
        link.setGeometry(old);
        link.PositionWindow();
        const QSize text = link.fontMetrics().size(Qt::TextSingleLine, link.text());
        const QRect fitted = link.geometry();
        EXPECT_EQ(fitted.size(), text);
        // In the centred case the left and top fields go unused. The centres are compared instead,
        // with one pixel allowed for halving an odd size.
        if (c.alignment & Qt::AlignHCenter) {
            EXPECT_NEAR(fitted.center().x(), old.center().x(), 1);
            EXPECT_NEAR(fitted.center().y(), old.center().y(), 1);
        } else {
            if (c.left < 0)
                EXPECT_EQ(fitted.right(), old.right());
            else
                EXPECT_EQ(fitted.left(), c.left);
            EXPECT_EQ(fitted.top(), c.top);
        }
    }

    CHyperlinkStatic fixed(QStringLiteral("x"), {}, &parent);
    fixed.setGeometry(old);
    // With adjust-size off, PositionWindow leaves the geometry as it was.
    fixed.SetAdjustSize(false);
    fixed.PositionWindow();
    EXPECT_EQ(fixed.geometry(), old);
}

} // namespace
