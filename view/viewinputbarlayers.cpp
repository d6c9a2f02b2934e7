/*
 * Refreshing the input bar's layers ignores its argument and does nothing.
 */
#include "view/kestrovaview.h"

void CKestrovaView::RefreshInputBarLayers(int) {}
