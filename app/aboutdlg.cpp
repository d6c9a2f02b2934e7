/*
 * Builds the About dialog: the constructor creates and lays out the icon, labels, link, separator
 * and OK button, and OnInitDialog, after the base class, fills in the product line and the bold
 * fonts. The memory and disk fields and their labels are filled too but stay hidden, and the
 * static text helpers work without a dialog.
 */
#include "app/aboutdlg.h"

#include "document/programversion.h"
#include "foundation/controls/hyperlinkstatic.h"
#include "platform/resources.h"
#include "resources/stringids.h"

#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QStorageInfo>
#include <QVBoxLayout>

#include <unistd.h>

namespace {
constexpr int ICON_SIZE = 32;
constexpr qint64 KILOBYTE = 1024;

// Integer division truncates, so 1,536 bytes shows as 1.
QString Kilobytes(qint64 bytes) { return QString::number(bytes / KILOBYTE); }
} // namespace

CAboutDlg::CAboutDlg(QWidget* parent) : CBoldFontDialog(IDD, parent)
{
    auto* icon = MakeControl<QLabel>(IDC_ICON);
    icon->setPixmap(ProgramIcon().pixmap(ICON_SIZE, ICON_SIZE));
    icon->setAlignment(Qt::AlignTop);
    QLabel* product = MakeLabel(IDC_PRODUCT);
    QLabel* address = MakeLabel(IDC_ADDRESS);
    m_link = new CHyperlinkStatic(Text(IDC_LINK), QString(), this);
    m_link->setObjectName(QString::number(IDC_LINK));
    // Present but never shown, as in the dialog's first versions.
    QLabel* memoryLabel = MakeLabel(LabelFor(IDC_PHYSICAL_MEMORY));
    QLabel* memory = MakeControl<QLabel>(IDC_PHYSICAL_MEMORY);
    QLabel* disk = MakeControl<QLabel>(IDC_DISK_SPACE);
    QLabel* resources = MakeLabel(RESOURCES_LABEL);
    for (QLabel* hidden : {memoryLabel, memory, disk, resources})
        hidden->hide();
    auto* separator = new QFrame(this);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    QPushButton* ok = MakeButton(1);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &CAboutDlg::accept);

    auto* texts = new QVBoxLayout;
    texts->addWidget(product);
    texts->addWidget(address);
    texts->addWidget(m_link);
    // The hidden labels still join the column, and a layout gives hidden widgets no space.
    for (QLabel* hidden : {memoryLabel, memory, disk, resources})
        texts->addWidget(hidden);
    auto* top = new QHBoxLayout;
    top->addWidget(icon);
    // Stretch factor 1 gives the text column all the spare width beside the icon.
    top->addLayout(texts, 1);
    auto* buttons = new QHBoxLayout;
    // The stretch pushes the OK button to the right edge.
    buttons->addStretch();
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(separator);
    layout->addLayout(buttons);
}

// Two fixed decimals keep trailing zeros: 150 gives 1.50 and 7 gives 0.07.
QString CAboutDlg::ProductLine(const QString& product, int programVersion)
{
    // The version in the "C" form, whatever the user's locale: 152 gives 1.52.
    return QStringLiteral("%1 Ver %2").arg(product, QLocale::c().toString(programVersion / 100.0, 'f', 2));
}

QString CAboutDlg::PhysicalMemoryText()
{
    // Both sysconf results are widened to qint64 before multiplying, so the byte count is formed
    // in 64 bits.
    const qint64 bytes = qint64(sysconf(_SC_PHYS_PAGES)) * qint64(sysconf(_SC_PAGE_SIZE));
    return FormatMessageText(LoadString(IDS_PHYSICAL_MEMORY), {Kilobytes(bytes)});
}

QString CAboutDlg::FreeDiskText()
{
    const QStorageInfo storage(QDir::currentPath());
    // An invalid volume or a negative free count gives the unavailable text instead of a number.
    if (!storage.isValid() || storage.bytesAvailable() < 0)
        return LoadString(IDS_DISK_UNAVAILABLE);
    return FormatMessageText(LoadString(IDS_DISK_FREE),
                             {Kilobytes(storage.bytesAvailable()), QDir::toNativeSeparators(storage.rootPath())});
}

void CAboutDlg::OnInitDialog()
{
    CBoldFontDialog::OnInitDialog();
    // The label's resource text serves as the product name and is then replaced by the full
    // product line.
    Control<QLabel>(IDC_PRODUCT)->setText(ProductLine(Text(IDC_PRODUCT), PROGRAM_VERSION));
    SetBoldFont(IDC_PRODUCT);
    SetBoldFont(IDC_ADDRESS);
    Control<QLabel>(IDC_PHYSICAL_MEMORY)->setText(PhysicalMemoryText());
    Control<QLabel>(IDC_DISK_SPACE)->setText(FreeDiskText());
}
