#pragma once

#include <QDialog>
#include <QFont>
#include <QString>

#include <optional>

class QCheckBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QIcon;
class QPushButton;
class QShowEvent;

// How every dialog of the program is made
// ---------------------------------------
// A dialog derives from CBoldFontDialog, names its resource ids as constants (IDD for the
// dialog, IDC_... for its controls) and lays out its controls with Qt layouts in its
// constructor, making each control through the Make... helpers below. Length fields are
// CLenEdit controls (lenedit.h), other number fields CNumberEdit controls (numberedit.h);
// both exchange through dataexchange.h, which reads a field's whole text or refuses it.
//
// Names. The dialog's objectName is its resource id in decimal ("261"). A control with a
// resource id is named by that id in decimal ("248"); OK and Cancel are "1" and "2". A
// static text or group box without an id of its own is named after the control it
// belongs to: "label:<id>" for the text that captions control <id>, "group:<id>" for the
// group box whose first control is <id> (LabelFor, GroupOf). The framework's own dialogs,
// which have no resource id, use a name instead ("FontDialog") and name their controls
// by role. Tests and language packs find controls by these names.
//
// Texts. Captions and control texts come from the resource table "dialogs.json": the
// dialog's name maps to an object of item name -> text, with "caption" for the window
// title. A language pack replaces a dialog's texts by carrying that dialog's entry.
// Messages come from the string table through ShowMessage.
//
// Data. Members hold the dialog's data; the caller sets them before running the dialog
// and reads them after OK. Each time the dialog opens, OnInitDialog fills the lists and
// then LoadData puts the members into the controls. OK runs OnOK: SaveData takes the
// controls back into the members and answers false when a value is refused, after
// showing its message, and the dialog stays open. OnOK may add checks of its own around
// SaveData; the caller's records change only after the dialog ended with Accepted.

// The name of a dialog item: a resource id, or a name such as LabelFor(248).
struct ItemName {
    ItemName(int resourceId) : text(QString::number(resourceId)) {}
    ItemName(const QString& name) : text(name) {}
    ItemName(const char* name) : text(QString::fromLatin1(name)) {}
    QString text;
};

// The static text that captions control id, and the group box whose first control it is.
ItemName LabelFor(int controlId);
ItemName GroupOf(int firstControlId);

class CBoldFontDialog : public QDialog {
    Q_OBJECT

public:
    explicit CBoldFontDialog(int templateId, QWidget* parent = nullptr);

    // Sets the bold variant of the dialog font on a control once the dialog has been
    // initialised; before that it does nothing. Always true.
    bool SetBoldFont(int controlId);

    // The bold variant of the dialog font; none before the dialog is initialised.
    const std::optional<QFont>& BoldFont() const { return m_boldFont; }

    // The control of that name, or null.
    template <class Widget>
    Widget* Control(const ItemName& name) const
    {
        return findChild<Widget*>(name.text);
    }

    // OK: OnOK.
    void accept() override;

protected:
    // For the framework's own dialogs, which have a name instead of a resource id.
    CBoldFontDialog(const QString& dialogKey, QWidget* parent);

    // Runs each time the dialog opens: LoadData, then the bold font and the program icon.
    // Dialogs that fill lists do so first and then call this.
    virtual void OnInitDialog();
    virtual void LoadData() {}
    virtual bool SaveData() { return true; }
    // The OK handling; the default is SaveData and, when it succeeds, the end of the
    // dialog with Accepted.
    virtual void OnOK();

    // The dialog's text of one item (see above); empty when the table lacks it.
    QString Text(const ItemName& name) const;

    // Controls named, and where they show a text, labelled from the dialog-text table.
    QLabel* MakeLabel(const ItemName& name);
    QGroupBox* MakeGroup(const ItemName& name);
    QPushButton* MakeButton(const ItemName& name);
    QCheckBox* MakeCheckBox(const ItemName& name);
    // A control without a text of its own (edit, combo box, date picker, ...).
    template <class Widget>
    Widget* MakeControl(const ItemName& name)
    {
        auto* widget = new Widget(this);
        widget->setObjectName(name.text);
        return widget;
    }
    // The row of the OK (1, default) and Cancel (2) buttons, right-aligned.
    QHBoxLayout* MakeOkCancelRow();

    void showEvent(QShowEvent* event) override;

private:
    std::optional<QFont> m_boldFont;
};

// A text of the dialog-text table: the entry of the dialog (its resource id as text, or
// the name of one of the framework's own dialogs), then the item's name.
QString DialogText(const QString& dialogKey, const QString& itemName);

// The program's icon, always the built-in one (a language pack cannot replace it).
QIcon ProgramIcon();
