#pragma once

#include "entities/entline.h"
#include "entities/layer.h"
#include "platform/archive.h"
#include "pointinputtest.h"
#include "resources/commandids.h"
#include "view/commandtarget.h"

#include <QTest>

// A job in a view whose requests take their events from a script, with lines to select.
class SelectionTest : public PointInputTest {
protected:
    // Adds a line to the current layer; answers it.
    CEntity* AddLine(const CPoint2D& start, const CPoint2D& end)
    {
        View().AddEntity(std::make_unique<CEntLine>(start, end));
        CLayer* layer = View().GetCurrentLayer();
        return layer->GetEntity(layer->GetCount() - 1);
    }
    // The job as saving would write it.
    QByteArray JobBytes()
    {
        CArchive archive = CArchive::ForStoring();
        Doc().Serialize(archive);
        return archive.Data();
    }
    bool Run(int id) { return CCommandRoute({&View()}).Execute(id); }
    bool IsEnabled(int id) { return CCommandRoute({&View()}).Update(id).IsEnabled(); }
    int Selected() { return View().GetSelectedCount(); }
    // The pixel of a model point.
    QPoint Pixel(const CPoint2D& point) { return View().GetMapping().ModelToDevice(point); }
    // A real click on the drawing area.
    void Click(const CPoint2D& point, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::mouseClick(View().viewport(), Qt::LeftButton, modifiers, Pixel(point));
    }
};
