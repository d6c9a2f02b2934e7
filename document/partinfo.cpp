/*
 * Exchanges a part's fields with the archive in one fixed order shared by reading and writing;
 * quantity and the three permissions go as words.
 */
#include "document/partinfo.h"

#include "document/wordfields.h"
#include "platform/archive.h"

void CPartInfo::Serialize(CArchive& archive)
{
    archive.Exchange(m_length);
    archive.Exchange(m_width);
    archive.Exchange(m_area);
    ExchangeWord(archive, m_quantity);
    archive.Exchange(m_material);
    archive.Exchange(m_thickness);
    ExchangeFlag(archive, m_allowRotation);
    ExchangeFlag(archive, m_allowMirroring);
    ExchangeFlag(archive, m_allowPairing);
}
