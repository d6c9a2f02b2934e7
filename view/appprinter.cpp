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
    if (!Printer())
        Printer() = std::make_unique<QPrinter>();
    return *Printer();
}

void ReleaseAppPrinter() { Printer().reset(); }
