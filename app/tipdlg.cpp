/*
 * Shows one tip at a time from the tips file and keeps its place across runs in the profile. The
 * constructor opens the file and goes back to the top when the file's change time differs from the
 * stored stamp. It then seeks to the stored position and reads the first tip. Next Tip reads on
 * from there, and the destructor writes back the position after the tip last read. The file stays
 * open for the dialog's whole life, and every path that reads or stores a position first checks
 * that it was opened.
 */
#include "app/tipdlg.h"

#include "foundation/apppaths.h"
#include "foundation/filerefusal.h"
#include "platform/codepage.h"
#include "platform/filebytes.h"
#include "platform/filelimits.h"
#include "platform/messages.h"
#include "platform/profile.h"
#include "platform/resources.h"
#include "resources/stringids.h"

#include <QCheckBox>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <ctime>

#include <sys/stat.h>

namespace {
const QString TIP_SECTION = QStringLiteral("Tip");
const QString STARTUP_ENTRY = QStringLiteral("StartUp");
const QString FILE_POS_ENTRY = QStringLiteral("FilePos");
const QString TIME_STAMP_ENTRY = QStringLiteral("TimeStamp");

// The open file's change time as ctime() writes it, without the line end.
QString ChangeTimeStamp(const QFile& file)
{
    // When fstat fails the time stays zero, so the stamp then names the epoch instead of the call
    // failing.
    struct stat status {};
    const std::time_t changed = fstat(file.handle(), &status) == 0 ? status.st_ctime : 0;
    return QString::fromLatin1(std::ctime(&changed)).trimmed();
}

// A line that starts with white space, a semicolon or a zero byte (no text at all) holds
// no tip.
bool IsTipLine(const QByteArray& line)
{
    constexpr char NO_TIP_STARTS[] = "\t\n\r ;";
    // sizeof counts the literal's closing zero, so the view holds six bytes and a line that starts
    // with a zero byte is refused too.
    return !line.isEmpty() && !QByteArrayView(NO_TIP_STARTS, sizeof NO_TIP_STARTS).contains(line.front());
}

// The white panel at the top of the tip: the bulb and "Did you know...".
class TipHeading : public QWidget {
public:
    explicit TipHeading(QWidget* parent) : QWidget(parent), m_bulb(ResourceFilePath(QStringLiteral("bitmaps/%1.png").arg(CTipDlg::IDB_LIGHTBULB)))
    {
        setObjectName(QString::number(CTipDlg::IDC_PANEL));
        setFixedHeight(m_bulb.height());
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.drawPixmap(0, 0, m_bulb);
        QFont heading = font();
        heading.setBold(true);
        heading.setPointSizeF(heading.pointSizeF() * 1.5);
        painter.setFont(heading);
        painter.setPen(Qt::black);
        painter.drawText(QRect(m_bulb.width(), 0, width() - m_bulb.width(), m_bulb.height()),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, LoadString(IDS_TIP_HEADING));
    }

private:
    QPixmap m_bulb;
};
} // namespace

CTipDlg::CTipDlg(QWidget* parent) : CBoldFontDialog(IDD, parent)
{
    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::Box);
    frame->setAutoFillBackground(true);
    QPalette white = frame->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    frame->setPalette(white);
    m_tipLabel = new QLabel(frame);
    m_tipLabel->setObjectName(QString::number(IDC_TIP_STRING));
    m_tipLabel->setWordWrap(true);
    m_tipLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_tipLabel->setMinimumSize(360, 100);
    auto* inside = new QVBoxLayout(frame);
    inside->addWidget(new TipHeading(frame));
    inside->addWidget(m_tipLabel, 1);

    m_startupCheck = MakeCheckBox(IDC_STARTUP);
    m_nextButton = MakeButton(IDC_NEXT_TIP);
    QPushButton* close = MakeButton(1);
    close->setDefault(true);
    connect(m_nextButton, &QPushButton::clicked, this, &CTipDlg::OnNextTip);
    connect(close, &QPushButton::clicked, this, &CTipDlg::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_startupCheck);
    buttons->addStretch();
    buttons->addWidget(m_nextButton);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame, 1);
    layout->addLayout(buttons);

    // A missing or zero StartUp entry means tips are wanted.
    m_showAtStartup = GetProfileInt(TIP_SECTION, STARTUP_ENTRY, 0) == 0;
    qint64 position = GetProfileInt(TIP_SECTION, FILE_POS_ENTRY, 0);

    // The file reaches m_tipsFile only once it has opened, so a non-null m_tipsFile always means
    // an open file.
    auto file = std::make_unique<QFile>();
    const QString path = g_appPaths.GetTipsFile();
    if (const FileOpenStatus opened = OpenRegularFile(*file, path, MAX_TIPS_FILE_SIZE); opened != FileOpenStatus::ok) {
        // A file that is there but cannot be used is told as such, not as a missing one.
        m_tip = opened == FileOpenStatus::missing ? LoadString(IDS_TIPS_FILE_MISSING)
                                                  : FileRefusalReason(path, opened, MAX_TIPS_FILE_SIZE);
        return;
    }
    m_tipsFile = std::move(file);
    const QString stamp = ChangeTimeStamp(*m_tipsFile);
    // A file replaced since the last run has a new change time: the new stamp is stored and
    // reading starts at offset 0.
    if (stamp != GetProfileString(TIP_SECTION, TIME_STAMP_ENTRY)) {
        WriteProfileString(TIP_SECTION, TIME_STAMP_ENTRY, stamp);
        position = 0;
    }
    // A position the file no longer reaches (it was shortened, or the profile was
    // edited) starts again from the top.
    if (position < 0 || position > m_tipsFile->size())
        position = 0;
    // When the seek fails no tip is read, so m_tip stays empty.
    if (!m_tipsFile->seek(position))
        ShowMessage(IDP_TIPS_FILE_TROUBLE);
    else
        GetNextTipString();
}

CTipDlg::~CTipDlg()
{
    // The stored position lies after the tip last read, so the next dialog opens with the tip that
    // follows it.
    if (m_tipsFile)
        WriteProfileInt(TIP_SECTION, FILE_POS_ENTRY, int(m_tipsFile->pos()));
}

void CTipDlg::GetNextTipString()
{
    // This is set at the first end of file, so a second end within the same call means a whole
    // pass found no tip. For a file of comment lines only, the call reads to the end, seeks to 0,
    // reads to the end again and gives IDS_NO_TIPS.
    bool wrapped = false;
    for (;;) {
        if (m_tipsFile->atEnd()) {
            if (wrapped) {
                m_tip = LoadString(IDS_NO_TIPS);
                return;
            }
            if (!m_tipsFile->seek(0)) {
                ShowMessage(IDP_TIPS_FILE_TROUBLE);
                return;
            }
            wrapped = true;
            continue;
        }
        const QByteArray line = m_tipsFile->readLine(MAX_LINE);
        if (IsTipLine(line)) {
            // trimmed drops the line end and any trailing blanks; IsTipLine has already ruled out
            // blanks at the start.
            m_tip = FromCp1252(line).trimmed();
            return;
        }
    }
}

void CTipDlg::OnNextTip()
{
    if (!m_tipsFile)
        return;
    GetNextTipString();
    // Only the tip changes: the check box keeps what the user set.
    m_tipLabel->setText(m_tip);
}

void CTipDlg::OnInitDialog()
{
    CBoldFontDialog::OnInitDialog();
    // Without an open file there is nothing to read, so Next Tip stays disabled.
    m_nextButton->setEnabled(m_tipsFile != nullptr);
}

void CTipDlg::LoadData()
{
    m_tipLabel->setText(m_tip);
    m_startupCheck->setChecked(m_showAtStartup);
}

bool CTipDlg::SaveData()
{
    m_showAtStartup = m_startupCheck->isChecked();
    return true;
}

void CTipDlg::OnOK()
{
    CBoldFontDialog::OnOK();
    // The profile stores the inverse, 0 for wanted and 1 for not, and only Close writes it.
    WriteProfileInt(TIP_SECTION, STARTUP_ENTRY, m_showAtStartup ? 0 : 1);
}
