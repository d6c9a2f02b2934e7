/*
 * Holds one replaceable factory for the device context texts are measured in, and falls back to a
 * default context whenever that factory is missing or yields none.
 */
#include "entities/textcontext.h"

#include "entities/devicecontext.h"

#include <utility>

namespace {
TextContextSource& ContextSource()
{
    // A function-local static, built on first use.
    static TextContextSource source;
    return source;
}
} // namespace

TextContextSource SetTextContextSource(TextContextSource source)
{
    return std::exchange(ContextSource(), std::move(source));
}

std::unique_ptr<CDeviceContext> MakeTextContext()
{
    std::unique_ptr<CDeviceContext> dc = ContextSource() ? ContextSource()() : nullptr;
    return dc ? std::move(dc) : std::make_unique<CDeviceContext>();
}
