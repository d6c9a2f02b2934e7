/*
 * Moves ints and flags through an archive as 16-bit words, with one call serving both storing and
 * loading.
 */
#include "document/wordfields.h"

#include "platform/archive.h"

#include <cstdint>

void ExchangeWord(CArchive& archive, int& value)
{
    // Only the low 16 bits go out, so 70000 is stored as 4464 and -1 reads back as 65535.
    auto word = std::uint16_t(value);
    archive.Exchange(word);
    if (archive.IsLoading())
        value = word;
}

void ExchangeFlag(CArchive& archive, bool& flag)
{
    int value = flag ? 1 : 0;
    ExchangeWord(archive, value);
    flag = value != 0;
}
