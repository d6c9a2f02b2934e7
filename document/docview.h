#pragma once

// What the document asks of a window that shows it. The drawing view implements it and
// attaches itself to its document (CKestrovaDoc::AddView) for as long as it exists.
class CDocView {
public:
    virtual ~CDocView() = default;
    // Redraws the whole window.
    virtual void InvalidateAll() = 0;
    // The document is about to replace or rearrange its layers (an undo step restored,
    // the layers edited): the window notes the layer it works on...
    virtual void OnLayersChanging() {}
    // ...and, once they have changed, finds that layer again.
    virtual void OnLayersChanged() {}
    // The index of the layer the window works on (-1 for none). Undo and Redo of a change
    // that moved it give it back, after OnLayersChanged.
    virtual int GetCurrentLayerIndex() const { return -1; }
    virtual void RestoreCurrentLayer(int /*index*/) {}
};
