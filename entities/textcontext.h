#pragma once

#include <functional>
#include <memory>

class CDeviceContext;

// The device context in which texts measure themselves: that of the active view,
// prepared as for painting (which also sets the draw scale). The view installs the
// function that makes it.
using TextContextSource = std::function<std::unique_ptr<CDeviceContext>()>;

// Installs the source and answers the one it replaces; an empty function removes it.
TextContextSource SetTextContextSource(TextContextSource source);
// The source's context; without a source, or when it gives none, a context without a
// painter and with the default mapping.
std::unique_ptr<CDeviceContext> MakeTextContext();
