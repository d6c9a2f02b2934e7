/*
 * Edits a job record and a part record in one form. The constructor builds the two groups of
 * controls, and OnInitDialog copies both records into the member fields. LoadData puts those
 * fields into the controls, and SaveData reads the controls back into the fields. OnOK checks the
 * typed values and, only after the base OK, hands the fields to the records through WriteBack;
 * WriteBack is called from nowhere else, so a refused or cancelled dialog leaves both records as
 * they were.
 */
#include "view/dialogs/generalinfodlg.h"

#include "document/jobinfo.h"
#include "document/partinfo.h"
#include "foundation/controls/dataexchange.h"
#include "foundation/controls/lenedit.h"
#include "foundation/controls/numberedit.h"
#include "foundation/numbertext.h"
#include "foundation/tolerance.h"
#include "foundation/units.h"
#include "platform/messages.h"
#include "resources/stringids.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace {
// The locale's short date with the year in four digits.
QString ShortDateFormat()
{
    // The locale's short pattern is taken as is; only its year part is widened below.
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    // The check stops a pattern that already has "yyyy" from growing: "dd.MM.yy" becomes
    // "dd.MM.yyyy", while "dd/MM/yyyy" would otherwise become "dd/MM/yyyyyyyy".
    if (!format.contains(QStringLiteral("yyyy")))
        format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    return format;
}
} // namespace

CGeneralInfoDlg::CGeneralInfoDlg(CJobInfo& job, CPartInfo& part, QWidget* parent)
    : CBoldFontDialog(IDD, parent), m_job(job), m_part(part)
{
    // The job group is found through the group of its first control, the project name; the rows
    // below appear in the order they are added.
    QGroupBox* jobGroup = MakeGroup(GroupOf(IDC_PROJECT_NAME));
    auto* jobForm = new QFormLayout(jobGroup);
    for (const int id : {IDC_PROJECT_NAME, IDC_ORDER_NUMBER, IDC_CREATED_BY, IDC_CUSTOMER_NAME, IDC_CUSTOMER_ID,
                         IDC_APPROVED_BY, IDC_TEMPLATE_MATERIAL})
        jobForm->addRow(MakeLabel(LabelFor(id)), MakeControl<QLineEdit>(id));
    // Template thickness and camera distance are lengths, so they get length edits instead of
    // plain text fields.
    for (const int id : {IDC_TEMPLATE_THICKNESS, IDC_CAMERA_DISTANCE})
        jobForm->addRow(MakeLabel(LabelFor(id)), MakeControl<CLenEdit>(id));
    m_dateEdit = MakeControl<QDateEdit>(IDC_DATE);
    // The picker shows the locale's short date with a four-digit year.
    m_dateEdit->setDisplayFormat(ShortDateFormat());
    m_dateEdit->setCalendarPopup(true);
    jobForm->addRow(MakeLabel(LabelFor(IDC_DATE)), m_dateEdit);

    // The part group is likewise found through its first control, the part length.
    QGroupBox* partGroup = MakeGroup(GroupOf(IDC_PART_LENGTH));
    auto* partForm = new QFormLayout(partGroup);
    for (const int id : {IDC_PART_LENGTH, IDC_PART_WIDTH})
        partForm->addRow(MakeLabel(LabelFor(id)), MakeControl<CLenEdit>(id));
    // The area is a plain text field because it holds text already formatted in CopyFromRecords,
    // not a length.
    partForm->addRow(MakeLabel(LabelFor(IDC_PART_AREA)), MakeControl<QLineEdit>(IDC_PART_AREA));
    partForm->addRow(MakeLabel(LabelFor(IDC_QUANTITY)), MakeControl<CNumberEdit>(IDC_QUANTITY));
    partForm->addRow(MakeLabel(LabelFor(IDC_MATERIAL)), MakeControl<QLineEdit>(IDC_MATERIAL));
    partForm->addRow(MakeLabel(LabelFor(IDC_THICKNESS)), MakeControl<CLenEdit>(IDC_THICKNESS));
    m_rotation = MakeCheckBox(IDC_ALLOW_ROTATION);
    m_mirroring = MakeCheckBox(IDC_ALLOW_MIRRORING);
    m_pairing = MakeCheckBox(IDC_ALLOW_PAIRING);
    // Each check box takes a whole form row, with no label beside it.
    for (QCheckBox* check : {m_rotation, m_mirroring, m_pairing})
        partForm->addRow(check);

    auto* groups = new QHBoxLayout;
    groups->addWidget(jobGroup);
    // Aligned to the top so the shorter part group does not stretch to the job group's height.
    groups->addWidget(partGroup, 0, Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(groups);
    layout->addLayout(MakeOkCancelRow());
}

void CGeneralInfoDlg::OnInitDialog()
{
    // The fields must hold the records' values before the base initialisation runs, because
    // LoadData reads only the fields.
    CopyFromRecords();
    // Length, width and area are shown but cannot be edited; SaveData never reads length or width,
    // and WriteBack stores none of the three.
    for (const int id : {IDC_PART_LENGTH, IDC_PART_WIDTH, IDC_PART_AREA})
        Control<QWidget>(id)->setEnabled(false);
    CBoldFontDialog::OnInitDialog();
}

void CGeneralInfoDlg::CopyFromRecords()
{
    m_projectName = m_job.GetProjectName();
    m_orderNumber = m_job.GetOrderNumber();
    m_createdBy = m_job.GetCreatedBy();
    m_customerName = m_job.GetCustomerName();
    m_customerId = m_job.GetCustomerId();
    m_approvedBy = m_job.GetApprovedBy();
    m_templateMaterial = m_job.GetTemplateMaterial();
    m_templateThickness = m_job.GetTemplateThickness();
    m_cameraDistance = m_job.GetCameraDistance();
    m_date = m_job.GetDate();

    m_partLength = m_part.GetLength();
    m_partWidth = m_part.GetWidth();
    // The record's area is converted to the display unit and stored as text, ready for the
    // read-only area field.
    m_partArea = FormatDouble(ToDisplayArea(m_part.GetArea()));
    m_quantity = m_part.GetQuantity();
    m_material = m_part.GetMaterial();
    m_thickness = m_part.GetThickness();
    m_allowRotation = m_part.GetAllowRotation();
    m_allowMirroring = m_part.GetAllowMirroring();
    m_allowPairing = m_part.GetAllowPairing();
}

void CGeneralInfoDlg::LoadData()
{
    const auto setText = [this](int id, const QString& text) { Control<QLineEdit>(id)->setText(text); };
    const auto setLength = [this](int id, double mm) { Control<CLenEdit>(id)->SetLength(mm); };
    setText(IDC_PROJECT_NAME, m_projectName);
    setText(IDC_ORDER_NUMBER, m_orderNumber);
    setText(IDC_CREATED_BY, m_createdBy);
    setText(IDC_CUSTOMER_NAME, m_customerName);
    setText(IDC_CUSTOMER_ID, m_customerId);
    setText(IDC_APPROVED_BY, m_approvedBy);
    setText(IDC_TEMPLATE_MATERIAL, m_templateMaterial);
    setLength(IDC_TEMPLATE_THICKNESS, m_templateThickness);
    setLength(IDC_CAMERA_DISTANCE, m_cameraDistance);
    setLength(IDC_PART_LENGTH, m_partLength);
    setLength(IDC_PART_WIDTH, m_partWidth);
    setText(IDC_PART_AREA, m_partArea);
    // The quantity goes into its field as padded text; SaveData parses it back as a whole number.
    setText(IDC_QUANTITY, FormatPaddedInt(m_quantity));
    setText(IDC_MATERIAL, m_material);
    setLength(IDC_THICKNESS, m_thickness);
    m_rotation->setChecked(m_allowRotation);
    m_mirroring->setChecked(m_allowMirroring);
    m_pairing->setChecked(m_allowPairing);
    // A date that is not valid shows as today; OK then stores today.
    const QDateTime date = m_date.ToQDateTime();
    m_dateEdit->setDateTime(date.isValid() ? date : QDateTime::currentDateTime());
}

bool CGeneralInfoDlg::SaveData()
{
    const auto text = [this](int id) { return Control<QLineEdit>(id)->text(); };
    const auto length = [this](int id, double& mm) { return SaveLength(Control<CLenEdit>(id), mm); };
    // The numbers are read whole, in the order of the fields; the first that is none keeps
    // the dialog open.
    double templateThickness = 0.0;
    double cameraDistance = 0.0;
    int quantity = 0;
    double thickness = 0.0;
    // Because || stops at the first failure, a bad value leaves the later fields unread. Nothing
    // is stored into the members until all four numbers are read, so a refused entry changes no
    // field.
    if (!length(IDC_TEMPLATE_THICKNESS, templateThickness) || !length(IDC_CAMERA_DISTANCE, cameraDistance) ||
        !SaveInt(Control<QLineEdit>(IDC_QUANTITY), quantity, std::numeric_limits<int>::min(),
                 std::numeric_limits<int>::max()) ||
        !length(IDC_THICKNESS, thickness))
        return false;
    // The text fields cannot fail, so they are stored only once every number has been read.
    m_projectName = text(IDC_PROJECT_NAME);
    m_orderNumber = text(IDC_ORDER_NUMBER);
    m_createdBy = text(IDC_CREATED_BY);
    m_customerName = text(IDC_CUSTOMER_NAME);
    m_customerId = text(IDC_CUSTOMER_ID);
    m_approvedBy = text(IDC_APPROVED_BY);
    m_templateMaterial = text(IDC_TEMPLATE_MATERIAL);
    m_templateThickness = templateThickness;
    m_cameraDistance = cameraDistance;
    m_partArea = text(IDC_PART_AREA);
    m_quantity = quantity;
    m_material = text(IDC_MATERIAL);
    m_thickness = thickness;
    m_allowRotation = m_rotation->isChecked();
    m_allowMirroring = m_mirroring->isChecked();
    m_allowPairing = m_pairing->isChecked();
    // The picker edits the day; the time of day stays as it was.
    m_date = COleDateTime::FromQDateTime(m_dateEdit->dateTime());
    return true;
}

void CGeneralInfoDlg::OnOK()
{
    // SaveData stores the typed values into the fields before the checks below. A refused value
    // leaves the dialog open with the fields changed but the records untouched.
    if (!SaveData())
        return;
    // A thickness of 0 passes; only a negative one, such as -0.1 mm, is refused.
    if (m_templateThickness < 0.0) {
        ShowMessage(IDS_NEGATIVE_THICKNESS);
        return;
    }
    // The minimum is 250 mm: 100 mm or 0 is refused, 250 mm is accepted. The message shows the
    // minimum formatted in the display unit, followed by the unit's name.
    if (IsZero(m_cameraDistance) || m_cameraDistance < MIN_CAMERA_DISTANCE) {
        ShowMessage(IDS_CAMERA_DISTANCE_TOO_SMALL, {FormatLengthAtLeast(MIN_CAMERA_DISTANCE), GetLengthUnitName()});
        return;
    }
    CBoldFontDialog::OnOK();
    // The records are written only after the base OK has accepted the dialog.
    WriteBack();
}

// Length, width and area of the part are not written back.
void CGeneralInfoDlg::WriteBack()
{
    // Every job field, the date included, replaces the job record's value.
    m_job.SetProjectName(m_projectName);
    m_job.SetOrderNumber(m_orderNumber);
    m_job.SetCreatedBy(m_createdBy);
    m_job.SetCustomerName(m_customerName);
    m_job.SetCustomerId(m_customerId);
    m_job.SetApprovedBy(m_approvedBy);
    m_job.SetTemplateMaterial(m_templateMaterial);
    m_job.SetTemplateThickness(m_templateThickness);
    m_job.SetCameraDistance(m_cameraDistance);
    m_job.SetDate(m_date);

    // Only the fields the user can edit go back to the part.
    m_part.SetQuantity(m_quantity);
    m_part.SetMaterial(m_material);
    m_part.SetThickness(m_thickness);
    m_part.SetAllowRotation(m_allowRotation);
    m_part.SetAllowMirroring(m_allowMirroring);
    m_part.SetAllowPairing(m_allowPairing);
}
