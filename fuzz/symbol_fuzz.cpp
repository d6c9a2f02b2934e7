// Symbol files, read as the Insert Symbols dialog reads a library symbol and as a placed
// symbol takes its contours again from its library file. A damaged file raises
// CArchiveException (or is refused) and leaves the symbol as it was.

#include "fuzzsupport.h"

#include "entities/entsymbol.h"
#include "platform/archive.h"

namespace {
const QString SYMBOL_NAME = QStringLiteral("Group/Shape");

QByteArray SymbolBytes(CEntSymbol& symbol)
{
    CArchive archive = CArchive::ForStoring();
    symbol.Serialize(archive);
    return archive.Data();
}

// A square symbol placed turned, scaled and mirrored.
std::unique_ptr<CEntSymbol> PlacedSymbol()
{
    auto symbol = std::make_unique<CEntSymbol>(SYMBOL_NAME);
    const CPoint2D corners[] = {{0.0, 0.0}, {10.0, 0.0}, {10.0, 10.0}, {0.0, 10.0}};
    symbol->AddContour(std::make_unique<CContour2D>(corners, true));
    symbol->SetBasePoint(CPoint2D(5.0, 5.0));
    symbol->Rotate(30.0, CPoint2D(2.0, 3.0));
    symbol->Scale(CPoint2D(1.0, 1.0), 1.5);
    symbol->Mirror(0.0);
    return symbol;
}

void LoadFromLibrary()
{
    CEntSymbol symbol(SYMBOL_NAME);
    const QByteArray before = SymbolBytes(symbol);
    try {
        FuzzCheck(symbol.LoadFromLibrary(), "the symbol file could not be opened");
    } catch (const CArchiveException&) {
        FuzzCheck(SymbolBytes(symbol) == before, "a damaged symbol file changed the symbol");
        return;
    }
    symbol.RecalcExtents();
    CArchive again = CArchive::ForLoading(SymbolBytes(symbol));
    CEntSymbol reread;
    reread.Serialize(again);
}

void ReloadFromLibrary()
{
    const std::unique_ptr<CEntSymbol> symbol = PlacedSymbol();
    const QByteArray before = SymbolBytes(*symbol);
    if (!symbol->ReloadFromLibrary())
        FuzzCheck(SymbolBytes(*symbol) == before, "a refused symbol file changed the placed symbol");
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    InitFuzzEnvironment(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    WriteFuzzFile(QStringLiteral("Symbol/") + SYMBOL_NAME + QStringLiteral(".sym"), data, size);
    LoadFromLibrary();
    ReloadFromLibrary();
    return 0;
}
