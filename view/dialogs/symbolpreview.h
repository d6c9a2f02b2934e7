#pragma once

#include <QFrame>
#include <QSize>

class CDeviceContext;
class CEntity;

// Maps the device context so that the symbol fills the client area of that size less a
// margin of 4 pixels on each side, at one scale for both axes with y growing upwards,
// and centred across the free direction; then the symbol draws itself.
void DrawSymbolPreview(CDeviceContext& dc, const CEntity& symbol, const QSize& client);

// The framed white area in which the Insert Symbols dialog shows its symbol.
class CSymbolPreview : public QFrame {
    Q_OBJECT

public:
    // The size at which the preview shows best.
    static constexpr int PREFERRED_WIDTH = 112;
    static constexpr int PREFERRED_HEIGHT = 118;

    explicit CSymbolPreview(QWidget* parent = nullptr);

    // Null shows the white area alone. The symbol must live until the next call.
    void SetSymbol(const CEntity* symbol);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const CEntity* m_symbol = nullptr;
};
