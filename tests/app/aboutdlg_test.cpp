/*
 * Checks the about dialog: the static ProductLine text built from a product name and a version
 * given in hundredths, then the dialog's controls once it is shown, from the bold labels and the
 * link to the hidden memory and disk fields, and finally that the button found by the text "1"
 * accepts and closes it.
 */
#include "app/aboutdlg.h"
#include "foundation/controls/hyperlinkstatic.h"
#include "platform/resources.h"
#include "resources/stringids.h"
#include "support/modaldriver.h"

#include <QLabel>

#include <clocale>

namespace {

// The version counts hundredths: 152 becomes 1.52, 1005 becomes 10.05, and 0 still shows two
// decimals as 0.00.
TEST(AboutBox, ProductLineCarriesTheVersionWithTwoDecimals)
{
    const struct {
        int version;
        const char* line;
    } cases[] = {{152, "Kestrova Ver 1.52"}, {200, "Kestrova Ver 2.00"}, {1005, "Kestrova Ver 10.05"}, {0, "Kestrova Ver 0.00"}};
    // The point stays a point where the user's numbers have a decimal comma.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    // German numbers use a decimal comma, so a ProductLine that formatted through the C locale
    // would print 1,52 and fail; if the locale is not installed, setlocale returns null and leaves
    // the current one in place.
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    for (const auto& c : cases)
        EXPECT_EQ(CAboutDlg::ProductLine(QStringLiteral("Kestrova"), c.version), QString::fromLatin1(c.line));
    // Only EXPECT checks come before this line, so it is always reached and later tests get back
    // the locale they started with.
    std::setlocale(LC_ALL, saved.c_str());
}

TEST(AboutBox, ShowsProductAddressAndLinkAndHidesTheSystemFields)
{
    CAboutDlg about;
    about.show();
    auto* product = about.Control<QLabel>(CAboutDlg::IDC_PRODUCT);
    EXPECT_EQ(product->text(), QStringLiteral("Kestrova Ver 1.52"));
    // ASSERT rather than EXPECT because dereferencing an empty optional below is undefined.
    ASSERT_TRUE(about.BoldFont().has_value());
    EXPECT_EQ(product->font(), *about.BoldFont());
    EXPECT_EQ(about.Control<QLabel>(CAboutDlg::IDC_ADDRESS)->font(), *about.BoldFont());
    EXPECT_TRUE(product->isVisible());
    EXPECT_TRUE(about.Control<QLabel>(CAboutDlg::IDC_ADDRESS)->isVisible());
    auto* link = about.Control<CHyperlinkStatic>(CAboutDlg::IDC_LINK);
    ASSERT_NE(link, nullptr);
    EXPECT_TRUE(link->GetLink().startsWith(QStringLiteral("https://")));
    EXPECT_FALSE(about.Control<QLabel>(CAboutDlg::IDC_ICON)->pixmap().isNull());

    // The system fields stay hidden but are still filled.
    auto* memory = about.Control<QLabel>(CAboutDlg::IDC_PHYSICAL_MEMORY);
    auto* disk = about.Control<QLabel>(CAboutDlg::IDC_DISK_SPACE);
    EXPECT_FALSE(memory->isVisible());
    EXPECT_FALSE(disk->isVisible());
    EXPECT_TRUE(memory->text().endsWith(QStringLiteral(" KB")));
    // section takes the text before the first space ("8192 KB" gives "8192"); toLongLong answers 0
    // for a non-number, so this also fails on text that does not start with a count.
    EXPECT_GT(memory->text().section(QLatin1Char(' '), 0, 0).toLongLong(), 0);
    EXPECT_TRUE(disk->text().contains(QStringLiteral(" KB Free on ")) || disk->text() == LoadString(IDS_DISK_UNAVAILABLE));

    Click(about, QStringLiteral("1"));
    EXPECT_FALSE(about.isVisible());
    EXPECT_EQ(about.result(), QDialog::Accepted);
}

} // namespace
