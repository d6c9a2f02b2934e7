/*
 * Builds the Input Bar, a layer list, labelled number fields and an OK button, and passes what the
 * user does there to the active view. OK or Enter copies the field texts into m_fields and asks
 * the view to read them. Unless a prompt is shown the fields are then cleared. A command that
 * refuses the values can put them back with GiveBackRefusedTexts, and DropLeftoverText spares them
 * once. An event filter on each field keeps a mouse click from losing a whole-text selection, and
 * routes Esc and Ctrl request keys to a waiting request before the window's shortcuts.
 */
#include "view/input/inputbar.h"

#include "document/kestrovadoc.h"
#include "entities/layer.h"
#include "foundation/controls/boldfontdialog.h"
#include "foundation/controls/combofill.h"
#include "foundation/controls/numberedit.h"
#include "view/activeview.h"
#include "view/input/inputevent.h"
#include "view/kestrovaview.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>

#include <algorithm>
#include <utility>

namespace {
// Texts come from the bar's dialog id and each control's id, which also serve as the object names.
QString BarText(int id) { return DialogText(QString::number(CInputBar::IDD), QString::number(id)); }

QLabel* MakeLabel(int id, QWidget* parent)
{
    auto* label = new QLabel(BarText(id), parent);
    label->setObjectName(QString::number(id));
    return label;
}
} // namespace

CInputBar::CInputBar(QWidget* parent)
    : QWidget(parent), m_layerList(new QComboBox(this)), m_okButton(new QPushButton(BarText(IDC_OK), this))
{
    setObjectName(QString::number(IDD));
    m_layerList->setObjectName(QString::number(IDC_LAYER));
    m_layerList->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // At least 12 characters wide, so short layer names do not shrink the list.
    m_layerList->setMinimumContentsLength(12);
    m_okButton->setObjectName(QString::number(IDC_OK));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    auto* layerLabel = MakeLabel(IDC_LAYER_LABEL, this);
    layerLabel->setBuddy(m_layerList);
    layout->addWidget(layerLabel);
    layout->addWidget(m_layerList);
    for (int field = 0; field < INPUT_BAR_FIELD_COUNT; ++field) {
        auto* label = MakeLabel(LABEL_IDS[std::size_t(field)], this);
        auto* edit = new CNumberEdit(this);
        edit->setObjectName(QString::number(EDIT_IDS[std::size_t(field)]));
        label->setBuddy(edit);
        // The bar filters each field's events itself; see eventFilter.
        edit->installEventFilter(this);
        // Enter in any field acts as the OK button.
        connect(edit, &QLineEdit::returnPressed, this, &CInputBar::OnOK);
        layout->addWidget(label);
        layout->addWidget(edit);
        m_labels[std::size_t(field)] = label;
        m_edits[std::size_t(field)] = edit;
    }
    layout->addWidget(m_okButton);
    layout->addStretch();

    // Only the user's choice counts, not the list being filled.
    connect(m_layerList, &QComboBox::activated, this, &CInputBar::OnSelchangeLayer);
    connect(m_okButton, &QPushButton::clicked, this, &CInputBar::OnOK);
}

void CInputBar::OnOK()
{
    for (int field = 0; field < INPUT_BAR_FIELD_COUNT; ++field)
        m_fields[std::size_t(field)] = GetFieldText(field);
    // A prompt's value stays where its command reads it.
    if (!m_promptShown)
        ClearFields();
    if (CKestrovaView* view = GetActiveView())
        view->SubmitInputBar();
}

bool CInputBar::eventFilter(QObject* watched, QEvent* event)
{
    // The cast holds because the filter is installed only on the number fields, which are line
    // edits.
    auto* edit = static_cast<QLineEdit*>(watched);
    switch (event->type()) {
    case QEvent::FocusIn:
        // The press that follows would put the cursor where it is and drop the selection.
        m_selectedOnClick = static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason &&
                                    !edit->text().isEmpty() && edit->selectedText() == edit->text()
                                ? edit
                                : nullptr;
        break;
    case QEvent::FocusOut:
        // Losing focus before the press cancels the one-time swallow.
        m_selectedOnClick = nullptr;
        break;
    case QEvent::MouseButtonPress:
        // The first press after such a focus-in is swallowed once, so the whole-text selection
        // stays and typing replaces it; later presses act normally.
        if (std::exchange(m_selectedOnClick, nullptr) == edit)
            return true;
        break;
    default:
        if (FilterRequestKey(event))
            return true;
        break;
    }
    return QWidget::eventFilter(watched, event);
}

bool CInputBar::FilterRequestKey(QEvent* event)
{
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return false;
    const auto& key = static_cast<const QKeyEvent&>(*event);
    const bool escape = IsEscapeKeyEvent(*event);
    // Keys other than Esc are taken only with Ctrl held, so plain typing stays in the field.
    const bool step = (key.modifiers() & Qt::ControlModifier) && IsRequestKey(key.key(), key.modifiers());
    if (!escape && !step)
        return false;
    CKestrovaView* view = GetActiveView();
    if (!view || !view->IsWaitingForInput()) {
        // What was typed would begin the next command's value. The window's Esc still runs.
        if (escape)
            ClearFields();
        return false;
    }
    // The request has the key before any shortcut of the window.
    event->accept();
    if (event->type() == QEvent::KeyPress)
        view->PostRequestKey(key.key(), key.modifiers());
    return true;
}

void CInputBar::OnSelchangeLayer()
{
    if (CKestrovaView* view = GetActiveView())
        view->SelectCurrentLayer(m_layerList->currentText());
}

QString CInputBar::GetFieldText(int field) const { return GetEdit(field)->text(); }

void CInputBar::SetFieldText(int field, const QString& text)
{
    CNumberEdit* edit = GetEdit(field);
    edit->SetText(text);
    // Selecting all makes the next typing replace the text just set.
    edit->selectAll();
}

void CInputBar::SetFieldValue(int field, double value, const QString& text)
{
    CNumberEdit* edit = GetEdit(field);
    edit->SetShownValue(value, text);
    edit->selectAll();
}

std::optional<double> CInputBar::GetFieldValue(int field) const { return GetEdit(field)->GetShownValue(); }

QString CInputBar::SwapLabel(int field, const QString& caption)
{
    QLabel* label = GetLabel(field);
    const QString previous = label->text();
    // An empty caption keeps the current label, but the old text is returned either way so the
    // caller can restore it.
    if (!caption.isEmpty())
        label->setText(caption);
    return previous;
}

void CInputBar::EnableFields(bool enable)
{
    for (int field = 0; field < INPUT_BAR_FIELD_COUNT; ++field)
        EnableField(field, enable);
}

void CInputBar::EnableField(int field, bool enable) { GetEdit(field)->setEnabled(enable); }

void CInputBar::ClearFields()
{
    for (CNumberEdit* edit : m_edits)
        edit->SetText(QString());
    // Clearing also ends the given-back state.
    m_givenBack = false;
}

void CInputBar::DropLeftoverText()
{
    // Texts just given back survive one call: the first call after GiveBackRefusedTexts only
    // resets the flag, and a later one clears. With a prompt shown nothing is cleared.
    if (!m_promptShown && !std::exchange(m_givenBack, false))
        ClearFields();
}

void CInputBar::GiveBackRefusedTexts(const InputBarTexts& texts)
{
    // With a prompt shown the fields hold the prompt's value and are left alone.
    if (m_promptShown)
        return;
    for (int field = 0; field < INPUT_BAR_FIELD_COUNT; ++field)
        SetFieldText(field, texts[std::size_t(field)]);
    m_givenBack = true;
}

bool CInputBar::TypeIntoPrompt(const QString& text)
{
    if (!m_promptShown)
        return false;
    // The first field that is both enabled and visible takes the text; if none is, the text is not
    // taken and false is returned.
    const auto shown = std::find_if(m_edits.begin(), m_edits.end(),
                                    [](const QLineEdit* edit) { return edit->isEnabled() && edit->isVisible(); });
    if (shown == m_edits.end())
        return false;
    QLineEdit* edit = *shown;
    // The first key replaces the value; a key the view had before the field took the
    // keyboard goes on from it.
    if (!edit->hasFocus()) {
        edit->setFocus(Qt::OtherFocusReason);
        edit->selectAll();
    }
    edit->insert(text);
    return true;
}

void CInputBar::FillLayers(bool fill, int layerIndex)
{
    m_layerList->clear();
    // If fill is false or there is no active document, the list stays empty.
    const CKestrovaDoc* doc = fill ? GetActiveDoc() : nullptr;
    if (!doc)
        return;
    QStringList names;
    CollectLayerNames(doc->GetLayers(), names);
    // Case-insensitive sorting orders "a", "B", "c" rather than "B", "a", "c".
    names.sort(Qt::CaseInsensitive);
    FillComboBox(m_layerList, names);
    // An out-of-range layerIndex or a blank layer name selects nothing (index -1), and findText
    // also gives -1 when the name is not in the list.
    const QString current =
        layerIndex >= 0 && layerIndex < doc->GetLayerCount() ? doc->GetLayer(layerIndex)->GetName().trimmed() : QString();
    m_layerList->setCurrentIndex(current.isEmpty() ? -1 : m_layerList->findText(current));
}

CInputBar* FindInputBar()
{
    QMainWindow* window = GetMainWindow();
    // The first CInputBar among the main window's descendants, or null when there is no main
    // window or no bar.
    return window ? window->findChild<CInputBar*>() : nullptr;
}
