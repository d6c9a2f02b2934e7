/*
 * A font dialog built from named controls. The constructor lays out the combos, check boxes and
 * sample label, and connects every change to UpdateSample. OnInitDialog fills the lists and then
 * calls the base class. LoadData selects the given font's values, and SaveData writes back only
 * the fields the user changed. ShownFont builds a LOGFONT from the controls on top of the original
 * record, and UpdateSample draws the sample with it and the selected colour.
 */
#include "foundation/controls/fontdialog.h"

#include "foundation/controls/ownerdrawcombo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>

namespace {
// Styles in list order: regular, italic, bold, bold italic.
constexpr int STYLE_ITALIC = 1;
constexpr int STYLE_BOLD = 2;
constexpr int BOLD_THRESHOLD = 600;
constexpr std::array<int, 16> POINT_SIZES = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
// Point sizes are in tenths, 72 points to the inch.
constexpr int TENTH_POINTS_PER_INCH = 720;
constexpr int SAMPLE_HEIGHT = 60;

// The record's height for a point size on a screen of that resolution: negative, a
// character height, as fonts chosen by size are given.
int HeightForPointSize(int pointSize, int dotsPerInch)
{
    // Rounds pointSize * dpi / 720: a pointSize of 100 (10 pt) at 96 dpi gives 13.33, rounded to
    // 13, so the result is -13.
    return -int(std::lround(double(pointSize) * dotsPerInch / TENTH_POINTS_PER_INCH));
}

QFont ToQFont(const LOGFONT& font)
{
    QFont result(font.lfFaceName);
    // The height's magnitude is used as the pixel size. A zero height would give no size, so it
    // becomes 1.
    result.setPixelSize(std::max(1, std::abs(int(font.lfHeight))));
    // LOGFONT weights such as 400 or 700 are passed straight to QFont::Weight, clamped into 1 to
    // 1000.
    result.setWeight(QFont::Weight(std::clamp(int(font.lfWeight), 1, 1000)));
    result.setItalic(font.lfItalic != 0);
    result.setUnderline(font.lfUnderline != 0);
    result.setStrikeOut(font.lfStrikeOut != 0);
    return result;
}

// Selects the item with that data, appending it (with that text) when the list lacks it.
void SelectOrAdd(QComboBox* combo, const QString& text, const QVariant& data)
{
    int index = combo->findData(data);
    if (index < 0) {
        combo->addItem(text, data);
        index = combo->count() - 1;
    }
    combo->setCurrentIndex(index);
}
} // namespace

CFontDialog::CFontDialog(const LOGFONT& font, COLORREF color, int pointSize, QWidget* parent)
    : CBoldFontDialog(QStringLiteral("FontDialog"), parent), m_font(font), m_color(color), m_pointSize(pointSize)
{
    m_face = MakeControl<QComboBox>("faceName");
    m_style = MakeControl<QComboBox>("style");
    m_size = MakeControl<QComboBox>("size");
    m_strikeOut = MakeCheckBox("strikeOut");
    m_underline = MakeCheckBox("underline");
    m_colorCombo = MakeControl<CColorCombo>("color");
    m_sample = MakeLabel("sample");
    m_sample->setAlignment(Qt::AlignCenter);
    m_sample->setMinimumHeight(SAMPLE_HEIGHT);

    auto* fields = new QFormLayout;
    fields->addRow(MakeLabel("label:faceName"), m_face);
    fields->addRow(MakeLabel("label:style"), m_style);
    fields->addRow(MakeLabel("label:size"), m_size);

    QGroupBox* effects = MakeGroup("group:strikeOut");
    auto* effectsLayout = new QFormLayout(effects);
    effectsLayout->addRow(m_strikeOut);
    effectsLayout->addRow(m_underline);
    effectsLayout->addRow(MakeLabel("label:color"), m_colorCombo);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(effects);
    layout->addWidget(m_sample);
    layout->addLayout(MakeOkCancelRow());

    // The colour combo is connected as a QComboBox. A change in any control redraws the sample.
    for (QComboBox* combo : {m_face, m_style, m_size, static_cast<QComboBox*>(m_colorCombo)})
        connect(combo, &QComboBox::currentIndexChanged, this, &CFontDialog::UpdateSample);
    for (QCheckBox* check : {m_strikeOut, m_underline})
        connect(check, &QCheckBox::toggled, this, &CFontDialog::UpdateSample);
}

void CFontDialog::OnInitDialog()
{
    m_face->clear();
    for (const QString& family : QFontDatabase::families())
        m_face->addItem(family, family);
    m_style->clear();
    for (const char* name : {"regular", "italic", "bold", "boldItalic"})
        m_style->addItem(Text(name));
    m_size->clear();
    // Item data is in tenths of a point, matching m_pointSize: "12" carries 120.
    for (const int points : POINT_SIZES)
        m_size->addItem(QString::number(points), points * 10);
    m_colorCombo->clear();
    m_colorCombo->AddColors();
    // The base class runs last, after all lists are filled.
    CBoldFontDialog::OnInitDialog();
}

void CFontDialog::LoadData()
{
    SelectOrAdd(m_face, m_font.lfFaceName, m_font.lfFaceName);
    m_style->setCurrentIndex(StyleOf(m_font));
    // A size missing from the list is appended: 105 is added with the text "10.5" and the data
    // 105.
    SelectOrAdd(m_size, QString::number(m_pointSize / 10.0), m_pointSize);
    m_strikeOut->setChecked(m_font.lfStrikeOut != 0);
    m_underline->setChecked(m_font.lfUnderline != 0);
    // Colours are matched by their 32-bit value. A colour the list lacks is appended with no text,
    // so OK can still return it.
    SelectOrAdd(m_colorCombo, QString(), QVariant::fromValue(quint32(m_color)));
    UpdateSample();
}

bool CFontDialog::SaveData()
{
    // An appended size carries the original pointSize as its data, so an unchanged unusual size
    // compares equal below.
    const int pointSize = m_size->currentData().toInt();
    const LOGFONT shown = ShownFont();
    m_font.SetFaceName(shown.lfFaceName);
    // Compares the chosen style with the original record's style. Only a different choice replaces
    // weight and italic, so a weight of 500 survives while the style stays regular.
    if (m_style->currentIndex() != StyleOf(m_font)) {
        m_font.lfItalic = shown.lfItalic;
        m_font.lfWeight = shown.lfWeight;
    }
    // The height is recomputed only when the size changed, which keeps a stored height such as -11
    // that no list size produces exactly.
    if (pointSize != m_pointSize) {
        m_pointSize = pointSize;
        m_font.lfHeight = shown.lfHeight;
    }
    m_font.lfUnderline = shown.lfUnderline;
    m_font.lfStrikeOut = shown.lfStrikeOut;
    // With no valid selection, the old colour is kept.
    m_color = m_colorCombo->SelectedData().value_or(m_color);
    return true;
}

int CFontDialog::StyleOf(const LOGFONT& font) const
{
    // Gives the index into the style list: bold adds 2 and italic adds 1, so weight 700 with
    // italic gives 3, bold italic.
    return (font.lfWeight >= BOLD_THRESHOLD ? STYLE_BOLD : 0) | (font.lfItalic ? STYLE_ITALIC : 0);
}

// The font as the controls show it.
LOGFONT CFontDialog::ShownFont() const
{
    LOGFONT font = m_font;
    font.SetFaceName(m_face->currentText());
    // The style index's bits choose italic and a weight of FW_BOLD or FW_NORMAL, which drops any
    // in-between weight from the shown font.
    font.lfItalic = (m_style->currentIndex() & STYLE_ITALIC) ? 1 : 0;
    font.lfWeight = (m_style->currentIndex() & STYLE_BOLD) ? FW_BOLD : FW_NORMAL;
    // Converts the size using the dialog's own logical vertical resolution.
    font.lfHeight = HeightForPointSize(m_size->currentData().toInt(), logicalDpiY());
    font.lfUnderline = m_underline->isChecked() ? 1 : 0;
    font.lfStrikeOut = m_strikeOut->isChecked() ? 1 : 0;
    return font;
}

void CFontDialog::UpdateSample()
{
    m_sample->setFont(ToQFont(ShownFont()));
    // Uses the same fallback as SaveData, so the sample and the result agree on the colour.
    const COLORREF color = m_colorCombo->SelectedData().value_or(m_color);
    QPalette palette = m_sample->palette();
    palette.setColor(QPalette::WindowText, QColor(GetRValue(color), GetGValue(color), GetBValue(color)));
    m_sample->setPalette(palette);
}
