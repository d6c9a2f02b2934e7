// Every Qt widget header (and every print-support header) includes this one first. The
// libraries below the view find this file in its place (cmake/WidgetBoundary.cmake), so
// that a widget header there stops the compilation, whichever way it is named.
#error "geometry, entities and document use Qt Core and Qt Gui only: dialogs and widgets belong in view/ or app/"
