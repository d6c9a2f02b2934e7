// The reference-rectangle library "Data/ReferenceDb.dat", read at start-up as the
// program reads it. Any text makes a library: lines that are no entry are passed over,
// and a line longer than 2047 characters is read in pieces. Bytes that no text holds are
// refused with one message, and nothing is read.

#include "fuzzsupport.h"

#include "document/refrectlibrary.h"

#include <algorithm>

namespace {
constexpr std::size_t PIECE_LENGTH = 2047;
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    InitFuzzEnvironment(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    WriteFuzzFile(QStringLiteral("Data/ReferenceDb.dat"), data, size);
    const int messages = FuzzMessageCount();
    CRefRectLibrary library;
    const bool text = std::none_of(data, data + size, [](std::uint8_t byte) {
        return byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r';
    });
    FuzzCheck(library.Load() == text, "a text library was refused, or another file taken");
    FuzzCheck(FuzzMessageCount() == messages + (text ? 0 : 1), "not one message for a refused library");
    if (!text) {
        FuzzCheck(library.GetCount() == 0, "a refused library gave entries");
        return 0;
    }
    // Each entry comes from one line or one piece of a line.
    const auto lines = std::size_t(std::count(data, data + size, std::uint8_t('\n'))) + 1;
    FuzzCheck(std::size_t(library.GetCount()) <= lines + size / PIECE_LENGTH, "more entries than lines");
    for (int i = 0; i < library.GetCount(); ++i) {
        const CRefRectDef entry = library.GetAt(i);
        FuzzCheck(!entry.name.contains(u'\n') && !entry.remarks.contains(u'\n'), "an entry spans two lines");
    }
    FuzzCheck(library.Save(FuzzFolder() + QStringLiteral("/saved.dat")) == FileWriteStatus::ok,
              "the library could not be saved");
    return 0;
}
