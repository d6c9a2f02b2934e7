#include "view/appprinter.h"

#include <QPrinter>

#include <memory>

namespace {
std::unique_ptr<QPrinter>& Printer()
{
    static std::unique_ptr<QPrinter> printer;
    return printer;
}
} // namespace

QPrinter& GetAppPrinter()
{
    // At the printer's own resolution, as printing from the command line: at the screen's,
    // every point of a curve would be moved to a grid of a quarter millimetre on paper.
    if (!Printer())
        Printer() = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *Printer();
}

void ReleaseAppPrinter() { Printer().reset(); }
