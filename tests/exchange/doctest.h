/*
 * Shared helpers for the exchange tests: a view that counts InvalidateAll calls while registered
 * with a document, access to the Part layer, adding an entity to a layer while keeping a pointer
 * to it, and a contour built from points.
 */
#pragma once

#include "document/docview.h"
#include "document/kestrovadoc.h"
#include "entities/entarc.h"
#include "entities/entline.h"
#include "entities/entpline.h"
#include "geometry/arc2d.h"
#include "geometry/line2d.h"

#include <memory>
#include <vector>

// A window on the document that counts its redraws.
class CountingView : public CDocView {
public:
    // Registered with the document on construction and removed on destruction; the view holds a
    // reference, so it must not outlive the document.
    explicit CountingView(CKestrovaDoc& doc) : m_doc(doc) { doc.AddView(this); }
    ~CountingView() override { m_doc.RemoveView(this); }
    void InvalidateAll() override { ++redraws; }
    int redraws = 0;

private:
    CKestrovaDoc& m_doc;
};

inline CLayer& PartLayerOf(CKestrovaDoc& doc) { return *doc.GetLayer(doc.GetPartLayerIndex()); }

template <class Entity, class... Args>
Entity* AddEntity(CLayer& layer, Args&&... args)
{
    auto entity = std::make_unique<Entity>(std::forward<Args>(args)...);
    // The pointer is taken before the layer takes ownership and stays valid while the layer holds
    // the entity.
    Entity* added = entity.get();
    layer.AddEntity(std::move(entity));
    return added;
}

inline std::unique_ptr<CContour2D> PolygonChain(std::vector<CPoint2D> points, bool closed)
{
    return std::make_unique<CContour2D>(points, closed);
}
