#pragma once

class CEditGridWnd;

// The scope in which a dialog fills a grid: read-only cells take values and the grid does
// not draw; afterwards both come back and the grid redraws.
class CGridUpdateGuard {
public:
    explicit CGridUpdateGuard(CEditGridWnd& grid);
    ~CGridUpdateGuard();
    CGridUpdateGuard(const CGridUpdateGuard&) = delete;
    CGridUpdateGuard& operator=(const CGridUpdateGuard&) = delete;

private:
    CEditGridWnd& m_grid;
    bool m_wasDrawing;
};
