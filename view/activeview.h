#pragma once

class CKestrovaDoc;
class CKestrovaView;
class QMainWindow;

// The accessors through which commands reach the active job. The main window shows its
// jobs in a multiple-document area (its central widget); the active view is the view of
// that area's current window.

// Registers the application's main window (null when it goes).
void SetMainWindow(QMainWindow* window);
QMainWindow* GetMainWindow();

// The view of the main window's current job window, or null.
CKestrovaView* GetActiveView();
// The document of the active view, or null.
CKestrovaDoc* GetActiveDoc();
