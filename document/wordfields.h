#pragma once

class CArchive;

// Record fields that live in memory as 32-bit values but are stored as words: the low
// 16 bits go out, and an unsigned word comes back.
void ExchangeWord(CArchive& archive, int& value);
// A flag stored as a word (1 when set); any non-zero word reads as set.
void ExchangeFlag(CArchive& archive, bool& flag);
