/*
 * The view's input bar fields are answered as six empty strings.
 */
#include "view/kestrovaview.h"

std::array<QString, 6> CKestrovaView::GetInputBarFields() const { return {}; }
