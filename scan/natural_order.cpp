// The portable natural order of names, and the test for the replay
// extension. Both work on code units: bytes here, UTF-16 units on Windows.
#include "replay_scan.h"

namespace {

// Where a unit that is not a digit sorts: other characters first (in the
// order of their code), then the place of a digit run, then the letters
// without regard to case, then everything from 0x80 on by value.
constexpr unsigned long DigitRunWeight = 0x100;
constexpr unsigned long LetterWeight = 0x200;
constexpr unsigned long HighUnitWeight = 0x300;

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
        return DigitRunWeight;
    return u;
}

// Compares the digit runs that start at *a and *b by value, without
// converting them (a run may be longer than any integer), and moves both
// past their runs. Leading zeros do not count.
template <typename Char>
int CompareDigitRuns(const Char*& a, const Char*& b)
{
    while (UnitOf(*a) == '0')
        a++;
    while (UnitOf(*b) == '0')
        b++;
    const Char* aStart = a;
    const Char* bStart = b;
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

template <typename Char>
int Compare(const Char* a, const Char* b)
{
    for (;;) {
        unsigned long ua = UnitOf(*a);
        unsigned long ub = UnitOf(*b);
        if (ua == 0 || ub == 0)
            return ua == ub ? 0 : (ua == 0 ? -1 : 1);
        if (IsDigitUnit(ua) && IsDigitUnit(ub)) {
            int order = CompareDigitRuns(a, b);
            if (order != 0)
                return order;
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
