#pragma once

#include "platform/oledatetime.h"

#include <QString>

class CArchive;

// The job header that the user fills in the General Information dialog.
class CJobInfo {
public:
    // All texts empty, template thickness 0, camera distance 250 mm, the date now.
    CJobInfo();

    const QString& GetProjectName() const { return m_projectName; }
    const QString& GetCustomerName() const { return m_customerName; }
    const QString& GetCustomerId() const { return m_customerId; }
    const QString& GetOrderNumber() const { return m_orderNumber; }
    const QString& GetCreatedBy() const { return m_createdBy; }
    const QString& GetApprovedBy() const { return m_approvedBy; }
    const QString& GetTemplateMaterial() const { return m_templateMaterial; }
    // Millimetres.
    double GetTemplateThickness() const { return m_templateThickness; }
    // Millimetres between the template and the camera.
    double GetCameraDistance() const { return m_cameraDistance; }
    const COleDateTime& GetDate() const { return m_date; }

    void SetProjectName(const QString& text) { m_projectName = text; }
    void SetCustomerName(const QString& text) { m_customerName = text; }
    void SetCustomerId(const QString& text) { m_customerId = text; }
    void SetOrderNumber(const QString& text) { m_orderNumber = text; }
    void SetCreatedBy(const QString& text) { m_createdBy = text; }
    void SetApprovedBy(const QString& text) { m_approvedBy = text; }
    void SetTemplateMaterial(const QString& text) { m_templateMaterial = text; }
    void SetTemplateThickness(double mm) { m_templateThickness = mm; }
    void SetCameraDistance(double mm) { m_cameraDistance = mm; }
    void SetDate(const COleDateTime& date) { m_date = date; }

    // The seven texts, the two lengths, then the date's status (int32) and value.
    void Serialize(CArchive& archive);

private:
    QString m_projectName;
    QString m_customerName;
    QString m_customerId;
    QString m_orderNumber;
    QString m_createdBy;
    QString m_approvedBy;
    QString m_templateMaterial;
    double m_templateThickness = 0.0;
    double m_cameraDistance = 250.0;
    COleDateTime m_date;
};
