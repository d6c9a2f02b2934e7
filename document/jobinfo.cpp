/*
 * Creates a job header dated now and writes or reads its fields in one fixed order, the same in
 * both directions.
 */
#include "document/jobinfo.h"

#include "platform/archive.h"

CJobInfo::CJobInfo() : m_date(COleDateTime::GetCurrentTime()) {}

void CJobInfo::Serialize(CArchive& archive)
{
    for (QString* text : {&m_projectName, &m_customerName, &m_customerId, &m_orderNumber, &m_createdBy,
                          &m_approvedBy, &m_templateMaterial})
        archive.Exchange(*text);
    archive.Exchange(m_templateThickness);
    archive.Exchange(m_cameraDistance);
    std::int32_t status = m_date.m_status;
    archive.Exchange(status);
    archive.Exchange(m_date.m_dt);
    m_date.m_status = COleDateTime::DateTimeStatus(status);
}
