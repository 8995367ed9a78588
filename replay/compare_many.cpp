// The many-way comparison: each field's values told apart through an open
// hash of their texts, the majority the class that holds most of them.
#include "compare_many.h"

#include <stdint.h>
#include <string.h>

#include <algorithm>

#include "field_table.h"

namespace {

// FNV-1a over the text's bytes, then over whether it is the file's text.
uint32_t HashFieldValue(const FieldValue& v)
{
    uint32_t h = 2166136261u;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(v.text); *p; p++)
        h = (h ^ *p) * 16777619u;
    return (h ^ (v.fileText ? 1u : 0u)) * 16777619u;
}

// The values of one class: where the first of them is, how many there are,
// the hash of their value.
struct ValueClass {
    size_t first;
    size_t count;
    uint32_t hash;
};

constexpr uint32_t EmptySlot = UINT32_MAX;

// The most values whose majority is found without an allocation.
constexpr size_t SmallCount = 16;

// The most values whose classes are found by comparing each value with
// the first of each class found before it, with no hash: for a few the
// hash of every text costs more than the comparisons it saves.
constexpr size_t FewValues = 8;

size_t FewValuesMajority(const FieldValue* values, size_t count, std::vector<size_t>& odd)
{
    size_t first[FewValues];  // each class's first place, in order
    size_t held[FewValues];
    uint8_t classOf[FewValues];
    size_t classCount = 0;
    for (size_t i = 0; i < count; i++) {
        size_t c = 0;
        while (c < classCount && !SameFieldValue(values[first[c]], values[i]))
            c++;
        if (c == classCount) {
            first[classCount] = i;
            held[classCount++] = 0;
        }
        held[c]++;
        classOf[i] = static_cast<uint8_t>(c);
    }
    size_t majority = 0;
    for (size_t c = 1; c < classCount; c++) {
        if (held[c] > held[majority])
            majority = c;
    }
    for (size_t i = 0; i < count; i++) {
        if (classOf[i] != majority)
            odd.push_back(i);
    }
    return first[majority];
}

}  // namespace

bool SameFieldValue(const FieldValue& a, const FieldValue& b)
{
    return a.fileText == b.fileText && strcmp(a.text, b.text) == 0;
}

size_t FieldMajority(const FieldValue* values, size_t count, std::vector<size_t>& odd)
{
    odd.clear();
    // Most fields are the same in every file: one look at each tells.
    size_t k = 1;
    while (k < count && SameFieldValue(values[k], values[0]))
        k++;
    if (k >= count)
        return 0;

    if (count <= FewValues)
        return FewValuesMajority(values, count, odd);

    size_t size = 16;
    while (size < 2 * count)
        size *= 2;
    // The table and the classes on the stack for some values (a field of
    // a compare window of a dozen replays costs no allocation); on the heap
    // for more.
    uint32_t slotsHere[2 * SmallCount];
    ValueClass classesHere[SmallCount];
    uint32_t classOfHere[SmallCount];
    std::vector<uint32_t> slotsHeap, classOfHeap;
    std::vector<ValueClass> classesHeap;
    uint32_t* slots = slotsHere;      // a class's index
    ValueClass* classes = classesHere;  // in the order of their first values
    uint32_t* classOf = classOfHere;
    if (count > SmallCount) {
        slotsHeap.resize(size);
        classesHeap.resize(count);
        classOfHeap.resize(count);
        slots = slotsHeap.data();
        classes = classesHeap.data();
        classOf = classOfHeap.data();
    }
    std::fill(slots, slots + size, EmptySlot);
    uint32_t classCount = 0;
    for (size_t i = 0; i < count; i++) {
        uint32_t hash = HashFieldValue(values[i]);
        size_t slot = hash & (size - 1);
        while (slots[slot] != EmptySlot) {
            const ValueClass& c = classes[slots[slot]];
            if (c.hash == hash && SameFieldValue(values[c.first], values[i]))
                break;
            slot = (slot + 1) & (size - 1);
        }
        if (slots[slot] == EmptySlot) {
            slots[slot] = classCount;
            classes[classCount++] = ValueClass{i, 0, hash};
        }
        classes[slots[slot]].count++;
        classOf[i] = slots[slot];
    }
    // Classes come in the order of their first values: the first of the
    // largest is the earliest among those tied.
    uint32_t majority = 0;
    for (uint32_t c = 1; c < classCount; c++) {
        if (classes[c].count > classes[majority].count)
            majority = c;
    }
    odd.reserve(count - classes[majority].count);
    for (size_t i = 0; i < count; i++) {
        if (classOf[i] != majority)
            odd.push_back(i);
    }
    return classes[majority].first;
}

void CompareManyFields(const std::vector<ReplaySummary>& summaries, const std::vector<const FieldRow*>& rows,
                       std::vector<ManyFieldComparison>& out)
{
    out.resize(rows.size());
    for (size_t k = 0; k < rows.size(); k++) {
        out[k].name = rows[k]->name;
        out[k].kind = ShownFieldKind(*rows[k]);
        out[k].values.resize(summaries.size());
    }
    for (size_t i = 0; i < summaries.size(); i++) {
        for (size_t k = 0; k < rows.size(); k++)
            ShownFieldValue(summaries[i], *rows[k], out[k].values[i]);
    }
    for (ManyFieldComparison& c : out)
        c.majority = FieldMajority(c.values.data(), c.values.size(), c.odd);
}

std::vector<ManyFieldComparison> CompareManySummaries(const std::vector<ReplaySummary>& summaries)
{
    std::vector<const FieldRow*> rows;
    for (const FieldRow& row : FieldRows()) {
        if (IsShownField(row))
            rows.push_back(&row);
    }
    std::vector<ManyFieldComparison> fields;
    CompareManyFields(summaries, rows, fields);
    return fields;
}
