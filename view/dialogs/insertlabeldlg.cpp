/*
 * Asks for a label's text, typed or picked from the phrases file listed in an editable combo box,
 * and for its font, which m_fontChoice keeps for the caller. OnInitDialog fills the list before
 * the base initialisation. Both OK and a double click on a phrase pass through OnOK, which refuses
 * blank text. Edit Phrases makes sure the file exists before handing it to the desktop.
 */
#include "view/dialogs/insertlabeldlg.h"

#include "foundation/apppaths.h"
#include "foundation/controls/combofill.h"
#include "platform/messages.h"
#include "resources/stringids.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {
// Creates an empty file where there is none; false when there is none afterwards.
bool EnsureFileExists(const QString& path)
{
    // An existing file is left as it is, never truncated.
    if (QFileInfo(path).isFile())
        return true;
    // The folder is created first, because opening a file in a missing folder fails.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // The file is created empty and closed when the QFile is destroyed. NewOnly makes the open
    // fail when a file already exists at that path.
    return file.open(QIODevice::WriteOnly | QIODevice::NewOnly);
}
} // namespace

CInsertLabelDlg::CInsertLabelDlg(const QString& text, QWidget* parent) : CBoldFontDialog(IDD, parent), m_text(text)
{
    m_textCombo = MakeControl<QComboBox>(IDC_TEXT);
    m_textCombo->setEditable(true);
    // NoInsert keeps typed text out of the phrase list, so the list shows only the file's lines.
    m_textCombo->setInsertPolicy(QComboBox::NoInsert);
    m_textCombo->setMinimumContentsLength(40);
    // Double clicks in the popup list arrive on the view's viewport, so the filter goes there
    // rather than on the combo box.
    m_textCombo->view()->viewport()->installEventFilter(this);
    QPushButton* font = MakeButton(IDC_FONT);
    QCheckBox* fontAsDefault = MakeCheckBox(IDC_FONT_AS_DEFAULT);
    QPushButton* editPhrases = MakeButton(IDC_EDIT_PHRASES);
    connect(font, &QPushButton::clicked, this, &CInsertLabelDlg::OnFont);
    connect(editPhrases, &QPushButton::clicked, this, &CInsertLabelDlg::OnEditPhrases);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(font);
    buttons->addWidget(fontAsDefault);
    buttons->addStretch();
    buttons->addWidget(editPhrases);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_textCombo);
    layout->addLayout(buttons);
    layout->addLayout(MakeOkCancelRow());
}

void CInsertLabelDlg::OnInitDialog()
{
    // The phrases are listed before the base initialisation, which comes before LoadData puts the
    // current text in the edit part.
    FillComboFromFile(g_appPaths.GetPhrasesFile(), m_textCombo);
    CBoldFontDialog::OnInitDialog();
    // The font choice is never stored as the default from here.
    Control<QCheckBox>(IDC_FONT_AS_DEFAULT)->setEnabled(false);
}

void CInsertLabelDlg::LoadData()
{
    // Setting only the edit text keeps the given text even when it matches no phrase.
    m_textCombo->setEditText(m_text);
}

bool CInsertLabelDlg::SaveData()
{
    // The text is kept untrimmed: " a " stays " a ".
    m_text = m_textCombo->currentText();
    return true;
}

void CInsertLabelDlg::OnOK()
{
    // Only the check trims: "   " is refused, while " a " passes and is kept with its blanks.
    if (m_textCombo->currentText().trimmed().isEmpty()) {
        ShowMessage(IDS_BLANK_STRING);
        return;
    }
    CBoldFontDialog::OnOK();
}

bool CInsertLabelDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_textCombo->view()->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        const QModelIndex phrase =
            m_textCombo->view()->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        if (phrase.isValid()) {
            m_textCombo->setCurrentIndex(phrase.row());
            m_textCombo->hidePopup();
            // The phrase goes through the same blank check as OK; returning true stops the view
            // from handling the double click itself.
            OnOK();
            return true;
        }
    }
    return CBoldFontDialog::eventFilter(watched, event);
}

void CInsertLabelDlg::OnFont()
{
    m_fontChoice.Choose(this);
}

// The file goes to the desktop's handler for it, never to a command line.
void CInsertLabelDlg::OnEditPhrases()
{
    const QString path = g_appPaths.GetPhrasesFile();
    // The path from the application paths is used both for creating and opening the file; the
    // message shows it with native separators.
    if (!EnsureFileExists(path) || !QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        ShowMessage(IDS_PHRASES_NOT_OPENED, {QDir::toNativeSeparators(path)});
}
