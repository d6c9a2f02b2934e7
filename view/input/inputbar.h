#pragma once

#include "foundation/controls/numberedit.h"

#include <QString>
#include <QWidget>

#include <array>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The fields of the Input Bar, in the order of its stored texts.
enum InputBarField { FIELD_X, FIELD_Y, FIELD_DX, FIELD_DY, FIELD_R, FIELD_O, INPUT_BAR_FIELD_COUNT };

using InputBarTexts = std::array<QString, INPUT_BAR_FIELD_COUNT>;

// The Input Bar (bar 368): the layer list, six number fields (CNumberEdit) with their
// labels (X, Y, Dx, Dy, R, O) and OK. The user types values and presses OK; the bar keeps
// the six texts of that OK until the next one and hands them to the active view, whose
// waiting request takes them. Commands that need one value relabel a field for their
// duration (CInputBarPrompt) and read it when they need it, so OK leaves a prompt's fields
// as they are. The layer list follows the active view and chooses its current layer. Enter
// in a field is OK; Esc in a field cancels the waiting request, or, when nothing waits,
// empties the fields; Ctrl with a digit or the decimal point in a field types the waiting
// request's keyboard step. The main window docks the bar; the view finds it through the
// main window.
class CInputBar : public QWidget {
    Q_OBJECT

public:
    static constexpr int IDD = 368;
    static constexpr int IDC_LAYER = 371;
    static constexpr int IDC_LAYER_LABEL = 372;
    static constexpr int IDC_OK = 387;
    // The edit controls and their labels by field index (the label ids of Dy and R are
    // not in the order of their fields).
    static constexpr std::array<int, INPUT_BAR_FIELD_COUNT> EDIT_IDS{374, 376, 377, 378, 379, 380};
    static constexpr std::array<int, INPUT_BAR_FIELD_COUNT> LABEL_IDS{381, 382, 383, 385, 384, 386};

    explicit CInputBar(QWidget* parent = nullptr);

    // OK: stores the six texts, empties the fields unless a prompt is shown, and lets the
    // active view take them.
    void OnOK();
    // The user chose a layer in the list: the active view makes it current.
    void OnSelchangeLayer();

    // The texts stored by the last OK.
    const InputBarTexts& GetFields() const { return m_fields; }
    // What the field shows now (not the stored text).
    QString GetFieldText(int field) const;
    // Shows the text selected, so that what the user types replaces it.
    void SetFieldText(int field, const QString& text);
    // The same for a value shown as text (rounded to the display unit): until the user
    // edits the field, GetFieldValue gives the exact value back.
    void SetFieldValue(int field, double value, const QString& text);
    std::optional<double> GetFieldValue(int field) const;
    // The label's caption, replaced by caption unless that is empty.
    QString SwapLabel(int field, const QString& caption);
    void EnableFields(bool enable);
    void EnableField(int field, bool enable);
    void ClearFields();
    // Whether a command's prompt holds the fields (CInputBarPrompt).
    void SetPromptShown(bool shown) { m_promptShown = shown; }
    bool IsPromptShown() const { return m_promptShown; }

    // A request starts waiting: whatever the fields hold was typed while nothing waited, or
    // for a request that ended otherwise, and is emptied, so that it never joins what the
    // user types for this one. Kept are a prompt's fields, and texts given back to be put
    // right for the request that asks again.
    void DropLeftoverText();
    // The texts of an OK that the waiting request refused go back into their fields (shown
    // selected), for the user to put right; a prompt's fields still hold them.
    void GiveBackRefusedTexts(const InputBarTexts& texts);
    // A key typed in the view while a command shows its own value: the text goes into the
    // prompt's (first) field in place of the value there, and that field takes the
    // keyboard for the rest of the value. False when no prompt field is shown.
    bool TypeIntoPrompt(const QString& text);

    // Empties the layer list; with fill, lists the active job's layers that are not
    // internal, sorted, and selects the one at layerIndex.
    void FillLayers(bool fill, int layerIndex);

    QComboBox* GetLayerList() const { return m_layerList; }
    CNumberEdit* GetEdit(int field) const { return m_edits[std::size_t(field)]; }
    QLabel* GetLabel(int field) const { return m_labels[std::size_t(field)]; }

protected:
    // Esc typed in a field cancels what the active view waits for, as Esc in the view
    // does; while nothing waits it empties the fields. A click into a field whose whole
    // text is selected (a value the program set) keeps it selected.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Esc, and Ctrl with the keyboard step's keys, go to the waiting request.
    bool FilterRequestKey(QEvent* event);

    QComboBox* m_layerList;
    std::array<CNumberEdit*, INPUT_BAR_FIELD_COUNT> m_edits{};
    std::array<QLabel*, INPUT_BAR_FIELD_COUNT> m_labels{};
    QPushButton* m_okButton;
    InputBarTexts m_fields;
    bool m_promptShown = false;
    // The fields hold refused texts for the request that asks again.
    bool m_givenBack = false;
    // The field that the press of the mouse now under way gave the focus to, with its
    // whole text selected.
    QLineEdit* m_selectedOnClick = nullptr;
};

// The Input Bar that the main window docks, or null.
CInputBar* FindInputBar();
