// The portable natural order of names, and the test for the replay
// extension. Both work on code units: bytes here, UTF-16 units on Windows.
#include "replay_scan.h"

namespace {

// A name is read as a run of pieces: a period, a number (a run of digits),
// or any other single character. A period sorts first, then a number, then
// the other characters: the other ASCII characters in the order Windows
// sorts them (the control characters; apostrophe and hyphen; the spaces;
// the punctuation; + < = >), then the letters without regard to case, then
// every unit from 0x80 on by value.
constexpr char OtherOrderTable[] =
    "\x01\x02\x03\x04\x05\x06\x07\x08\x0e\x0f\x10\x11\x12\x13\x14\x15\x16\x17"
    "\x18\x19\x1a\x1b\x1c\x1d\x1e\x1f"
    "'-"
    " \t\n\x0b\x0c\r"
    "!\"#$%&()*,/:;?@[\\]^_`{|}~"
    "+<=>"
    "\x7f";

constexpr unsigned long PeriodWeight = 0;
constexpr unsigned long NumberWeight = 1;
constexpr unsigned long OtherWeight = 2;
constexpr unsigned long OtherCount = sizeof OtherOrderTable - 1;
constexpr unsigned long LetterWeight = OtherWeight + OtherCount;
constexpr unsigned long HighUnitWeight = LetterWeight + 26;

struct RankTable {
    unsigned char rank[128];
};

constexpr RankTable MakeRankTable()
{
    RankTable table{};
    for (unsigned long k = 0; k < OtherCount; k++)
        table.rank[static_cast<unsigned char>(OtherOrderTable[k])] = static_cast<unsigned char>(k);
    return table;
}

constexpr RankTable OtherRankTable = MakeRankTable();

template <typename Char>
unsigned long UnitOf(Char c)
{
    if (sizeof(Char) == 1)
        return static_cast<unsigned char>(c);
    return static_cast<unsigned long>(c) & 0xFFFFu;
}

bool IsDigitUnit(unsigned long u)
{
    return u >= '0' && u <= '9';
}

unsigned long Weight(unsigned long u)
{
    if (u >= 'A' && u <= 'Z')
        return LetterWeight + (u - 'A');
    if (u >= 'a' && u <= 'z')
        return LetterWeight + (u - 'a');
    if (u >= 0x80)
        return HighUnitWeight + u;
    if (IsDigitUnit(u))
        return NumberWeight;
    if (u == '.')
        return PeriodWeight;
    return OtherWeight + OtherRankTable.rank[u];
}

// Compares the numbers that start at *a and *b by value, without
// converting them (a run may be longer than any integer), and moves both
// past their runs. zeros is set to which has more leading zeros (-1 when a
// has, 1 when b has, else 0).
template <typename Char>
int CompareNumbers(const Char*& a, const Char*& b, int& zeros)
{
    const Char* aStart = a;
    const Char* bStart = b;
    while (UnitOf(*a) == '0')
        a++;
    while (UnitOf(*b) == '0')
        b++;
    zeros = (a - aStart) == (b - bStart) ? 0 : ((a - aStart) > (b - bStart) ? -1 : 1);
    aStart = a;
    bStart = b;
    while (IsDigitUnit(UnitOf(*a)))
        a++;
    while (IsDigitUnit(UnitOf(*b)))
        b++;
    if (a - aStart != b - bStart)
        return a - aStart < b - bStart ? -1 : 1;
    for (; aStart < a; aStart++, bStart++) {
        if (*aStart != *bStart)
            return UnitOf(*aStart) < UnitOf(*bStart) ? -1 : 1;
    }
    return 0;
}

// Piece by piece; of two names otherwise equal, the one whose first
// differing number has more leading zeros comes first ("r007" before "r7").
template <typename Char>
int Compare(const Char* a, const Char* b)
{
    int zerosOrder = 0;
    for (;;) {
        unsigned long ua = UnitOf(*a);
        unsigned long ub = UnitOf(*b);
        if (ua == 0 || ub == 0)
            return ua == ub ? zerosOrder : (ua == 0 ? -1 : 1);
        if (IsDigitUnit(ua) && IsDigitUnit(ub)) {
            int zeros = 0;
            int order = CompareNumbers(a, b, zeros);
            if (order != 0)
                return order;
            if (zerosOrder == 0)
                zerosOrder = zeros;
            continue;
        }
        unsigned long wa = Weight(ua);
        unsigned long wb = Weight(ub);
        if (wa != wb)
            return wa < wb ? -1 : 1;
        a++;
        b++;
    }
}

}  // namespace

int PortableNaturalCompare(const PathChar* a, const PathChar* b)
{
    return Compare(a, b);
}

bool HasReplayExtension(const PathChar* name)
{
    static const char ExtensionText[] = ".rpl";
    size_t length = 0;
    while (name[length] != 0)
        length++;
    if (length < 4)
        return false;
    const PathChar* tail = name + length - 4;
    for (int k = 0; k < 4; k++) {
        unsigned long u = UnitOf(tail[k]);
        if (u >= 'A' && u <= 'Z')
            u += 'a' - 'A';
        if (u != static_cast<unsigned long>(ExtensionText[k]))
            return false;
    }
    return true;
}
