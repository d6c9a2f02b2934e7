/*
 * Checks that each layer edit made through EditLayers on a new job becomes exactly one undo step
 * with one snapshot file. Edits that store values unchanged leave no undo step, no snapshot and no
 * modified flag. A new edit empties the redo side, and the part layer is found again after layers
 * move ahead of it. EditLayers is handed a lambda that changes the layer list in place and returns
 * whether anything changed.
 */
#include "jobtest.h"

namespace {

// Layer edits as the Edit Layer dialog makes them, on a new job.
class LayerEdits : public JobTest {
protected:
    static std::unique_ptr<CLayer> UserLayer(const QString& name)
    {
        // Only the name is set; the other arguments are empty, zero or false.
        return std::make_unique<CLayer>(name, QString(), 0, 0, 0, 0, false);
    }

    CKestrovaDoc m_doc;
    // Bound to the document's own undo manager, so it must be declared after m_doc: members are
    // initialised in declaration order.
    CUndoManager& m_undo = m_doc.GetUndoManager();
};

TEST_F(LayerEdits, AChangeIsOneUndoStep)
{
    const std::function<void(LayerList&)> changes[] = {
        [](LayerList& layers) { layers[3]->SetProp(0xFF0000, 2, 1); },
        [](LayerList& layers) { layers[3]->SetRemarks(QStringLiteral("Outline")); },
        [](LayerList& layers) { layers[1]->SetVisible(false); },
        [](LayerList& layers) { layers.push_back(UserLayer(QStringLiteral("Holes"))); },
    };
    for (const auto& change : changes)
        EXPECT_TRUE(m_doc.EditLayers(change));
    EXPECT_TRUE(m_doc.IsModified());
    // Four changes give four snapshot files, one per undo step.
    EXPECT_EQ(SnapshotFiles().size(), 4);

    // Layer 1 is the one GetVectorLayer returns and layer 3 the part layer. The first undo removes
    // the added layer, leaving the four a new job starts with, and the vector layer hidden before
    // it stays hidden.
    ASSERT_TRUE(m_undo.Undo());
    EXPECT_EQ(m_doc.GetLayerCount(), 4);
    EXPECT_FALSE(m_doc.GetVectorLayer()->IsVisible());
    // Each undo takes back one change only: visibility returns, but the remark set two steps
    // earlier survives.
    ASSERT_TRUE(m_undo.Undo());
    EXPECT_TRUE(m_doc.GetVectorLayer()->IsVisible());
    EXPECT_EQ(PartLayer(m_doc).GetRemarks(), QStringLiteral("Outline"));
    ASSERT_TRUE(m_undo.Redo());
    EXPECT_FALSE(m_doc.GetVectorLayer()->IsVisible());
}

TEST_F(LayerEdits, NoChangeLeavesNoUndoStepAndNoSnapshotFile)
{
    // An edit that touches nothing reports false.
    EXPECT_FALSE(m_doc.EditLayers([](LayerList&) {}));
    // Values stored again as they were are no change.
    EXPECT_FALSE(m_doc.EditLayers([](LayerList& layers) {
        layers[3]->SetLocked(layers[3]->IsLocked());
        layers[3]->SetRemarks(layers[3]->GetRemarks());
    }));
    EXPECT_FALSE(m_undo.CanUndo());
    EXPECT_FALSE(m_doc.IsModified());
    EXPECT_TRUE(SnapshotFiles().isEmpty());
}

TEST_F(LayerEdits, AChangeDropsWhatCouldBeRedone)
{
    // The undone lock waits on the redo side until the visibility change replaces it there.
    ASSERT_TRUE(m_doc.EditLayers([](LayerList& layers) { layers[3]->SetLocked(true); }));
    ASSERT_TRUE(m_undo.Undo());
    ASSERT_TRUE(m_undo.CanRedo());
    ASSERT_TRUE(m_doc.EditLayers([](LayerList& layers) { layers[3]->SetVisible(false); }));
    EXPECT_FALSE(m_undo.CanRedo());
    // Undoing the visibility change returns to the state before the lock, because the lock was
    // dropped rather than reapplied.
    ASSERT_TRUE(m_undo.Undo());
    EXPECT_TRUE(PartLayer(m_doc).IsVisible());
    EXPECT_FALSE(PartLayer(m_doc).IsLocked());
}

TEST_F(LayerEdits, PartIsFoundWhereverItMoves)
{
    // Inserting a layer ahead of the part layer moves it from index 3 to 4; erasing that layer
    // moves it back.
    ASSERT_TRUE(m_doc.EditLayers([](LayerList& layers) { layers.insert(layers.begin(), UserLayer("Holes")); }));
    EXPECT_EQ(m_doc.GetPartLayerIndex(), 4);
    ASSERT_TRUE(m_doc.EditLayers([](LayerList& layers) { layers.erase(layers.begin()); }));
    EXPECT_EQ(m_doc.GetPartLayerIndex(), 3);
    EXPECT_EQ(PartLayer(m_doc).GetName(), PART_LAYER_NAME);
}

} // namespace
