#pragma once

#include "foundation/controls/boldfontdialog.h"
#include "platform/oledatetime.h"

class CJobInfo;
class CPartInfo;
class QCheckBox;
class QDateEdit;

// The General Information dialog (259): edits the job record and the part's quantity,
// material, thickness and permissions; the part's length, width and area are shown only.
// Lengths are shown and typed in the display unit. The records change only when the
// dialog ends with OK.
class CGeneralInfoDlg : public CBoldFontDialog {
    Q_OBJECT

public:
    static constexpr int IDD = 259;
    static constexpr int IDC_PROJECT_NAME = 205;
    static constexpr int IDC_ORDER_NUMBER = 201;
    static constexpr int IDC_CREATED_BY = 157;
    static constexpr int IDC_CUSTOMER_NAME = 161;
    static constexpr int IDC_CUSTOMER_ID = 160;
    static constexpr int IDC_APPROVED_BY = 141;
    static constexpr int IDC_TEMPLATE_MATERIAL = 159;
    static constexpr int IDC_TEMPLATE_THICKNESS = 143;
    static constexpr int IDC_CAMERA_DISTANCE = 442;
    static constexpr int IDC_PART_LENGTH = 410;
    static constexpr int IDC_PART_WIDTH = 411;
    static constexpr int IDC_PART_AREA = 409;
    static constexpr int IDC_QUANTITY = 403;
    static constexpr int IDC_MATERIAL = 404;
    static constexpr int IDC_THICKNESS = 412;
    static constexpr int IDC_ALLOW_ROTATION = 405;
    static constexpr int IDC_ALLOW_MIRRORING = 406;
    static constexpr int IDC_ALLOW_PAIRING = 407;
    static constexpr int IDC_DATE = 181;

    // The smallest camera distance the pictures are taken from, in millimetres.
    static constexpr double MIN_CAMERA_DISTANCE = 250.0;

    CGeneralInfoDlg(CJobInfo& job, CPartInfo& part, QWidget* parent = nullptr);

protected:
    void OnInitDialog() override;
    void LoadData() override;
    bool SaveData() override;
    // Refuses a length or quantity that is no number, a negative template thickness and a
    // camera distance below the minimum.
    void OnOK() override;

private:
    void CopyFromRecords();
    void WriteBack();

    CJobInfo& m_job;
    CPartInfo& m_part;

    // The dialog's fields, in the order of the controls.
    QString m_projectName;
    QString m_orderNumber;
    QString m_createdBy;
    QString m_customerName;
    QString m_customerId;
    QString m_approvedBy;
    QString m_templateMaterial;
    double m_templateThickness = 0.0;
    double m_cameraDistance = 0.0;
    double m_partLength = 0.0;
    double m_partWidth = 0.0;
    QString m_partArea;
    int m_quantity = 0;
    QString m_material;
    double m_thickness = 0.0;
    bool m_allowRotation = false;
    bool m_allowMirroring = false;
    bool m_allowPairing = false;
    COleDateTime m_date;

    QCheckBox* m_rotation;
    QCheckBox* m_mirroring;
    QCheckBox* m_pairing;
    QDateEdit* m_dateEdit;
};
