#include "apptest.h"

#include "resources/commandids.h"
#include "resources/stringids.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <iterator>
#include <optional>
#include <vector>

namespace {

// An environment in which no browser can start: none is named, and no launcher (xdg-open
// or a desktop's own) is on the search path. The offscreen platform of the tests starts
// none either. The previous environment comes back when the object goes.
class NoBrowser {
public:
    NoBrowser()
    {
        for (const char* name : VARIABLES) {
            m_saved.push_back(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
            qunsetenv(name);
        }
        qputenv("PATH", QFile::encodeName(m_emptyFolder.path()));
    }
    ~NoBrowser()
    {
        for (std::size_t i = 0; i < std::size(VARIABLES); ++i) {
            if (m_saved[i])
                qputenv(VARIABLES[i], *m_saved[i]);
            else
                qunsetenv(VARIABLES[i]);
        }
    }
    NoBrowser(const NoBrowser&) = delete;
    NoBrowser& operator=(const NoBrowser&) = delete;

private:
    static constexpr const char* VARIABLES[] = {"PATH", "BROWSER", "DEFAULT_BROWSER"};
    std::vector<std::optional<QByteArray>> m_saved;
    QTemporaryDir m_emptyFolder;
};

using NoBrowserTest = AppTest;

// Help, the help keys, the web pages and the update check each say that no browser
// started, with the address they would have opened.
TEST_F(NoBrowserTest, EachPageCommandGivesItsAddressInAMessage)
{
    ASSERT_TRUE(Start());
    const NoBrowser noBrowser;
    const QString help = QUrl::fromLocalFile(m_installation.Path(QStringLiteral("Kestrova.html"))).toString();
    const struct {
        int command;
        QString address;
    } commands[] = {{ID_HELP_FINDER, help},
                    {ID_HELP, help},
                    {ID_CONTEXT_HELP, help},
                    {ID_HELP_SUPPORT_PAGE, CKestrovaApp::GetWebPageUrl(IDS_WEB_SUPPORT_PAGE)},
                    {ID_HELP_DOWNLOAD_DEMOS, CKestrovaApp::GetWebPageUrl(IDS_WEB_DOWNLOAD_CENTRE)},
                    {ID_HELP_HOME_PAGE, CKestrovaApp::GetWebPageUrl(IDS_WEB_HOME_PAGE)},
                    {ID_HELP_ORDER_ONLINE, CKestrovaApp::GetWebPageUrl(IDS_WEB_ORDER_PAGE)},
                    {ID_HELP_CHECK_FOR_UPDATES, CKestrovaApp::GetWebPageUrl(IDS_WEB_DOWNLOAD_CENTRE)}};
    std::size_t shown = 0;
    for (const auto& c : commands) {
        EXPECT_TRUE(Run(c.command)) << c.command;
        ASSERT_EQ(m_messages.Messages().size(), ++shown) << c.command;
        const MessageRequest& message = m_messages.Messages().back();
        EXPECT_EQ(message.stringId, IDS_NO_BROWSER) << c.command;
        EXPECT_TRUE(message.text.contains(c.address)) << c.command << ": " << message.text.toStdString();
    }
}

} // namespace
