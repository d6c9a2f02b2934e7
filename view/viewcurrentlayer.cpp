/*
 * Makes the first layer with the given name current, answering true only when this changes the
 * current layer index.
 */
#include "document/kestrovadoc.h"
#include "entities/layer.h"
#include "view/kestrovaview.h"

bool CKestrovaView::SelectCurrentLayer(const QString& name)
{
    for (int index = 0; index < m_doc.GetLayerCount(); ++index) {
        if (m_doc.GetLayer(index)->GetName() == name) {
            if (index == m_currentLayer)
                return false;
            m_currentLayer = index;
            return true;
        }
    }
    return false;
}
