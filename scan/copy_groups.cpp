// Groups of copies: files of the same size and hash are compared whole, each
// with the first file of every group found so far among them.
#include "copy_groups.h"

#include <algorithm>

namespace {

// The slot of a size and hash in a table of mask + 1 slots.
size_t SlotOfKey(const CopyCandidate& key, size_t mask)
{
    uint64_t mixed = (key.headHash ^ (key.size * 0x9E3779B97F4A7C15ull)) * 0xFF51AFD7ED558CCDull;
    return static_cast<size_t>(mixed >> 32) & mask;
}

bool SameKey(const CopyCandidate& a, const CopyCandidate& b)
{
    return a.size == b.size && a.headHash == b.headHash;
}

}  // namespace

std::vector<uint32_t> FindCopies(const std::vector<CopyCandidate>& files,
                                 const std::function<bool(uint32_t a, uint32_t b)>& sameBytes)
{
    const uint32_t count = static_cast<uint32_t>(files.size());
    constexpr uint32_t None = 0xFFFFFFFFu;
    std::vector<uint32_t> firstOf(count);
    // The runs of files of one size and hash, each in file order: an open
    // hash of the runs' first files (at most half full), and for each file
    // the next of its run. Most files are alone in their run.
    size_t slots = 64;
    while (slots < 2 * static_cast<size_t>(count))
        slots *= 2;
    std::vector<uint32_t> runFirst(slots, None);
    std::vector<uint32_t> runLast(count, None);  // of a run's first file: its last one so far
    std::vector<uint32_t> next(count, None);
    for (uint32_t i = 0; i < count; i++) {
        firstOf[i] = i;
        size_t slot = SlotOfKey(files[i], slots - 1);
        while (runFirst[slot] != None && !SameKey(files[runFirst[slot]], files[i]))
            slot = (slot + 1) & (slots - 1);
        if (runFirst[slot] == None) {
            runFirst[slot] = i;
            runLast[i] = i;
        } else {
            uint32_t first = runFirst[slot];
            next[runLast[first]] = i;
            runLast[first] = i;
        }
    }
    std::vector<uint32_t> firsts;  // of the groups of the run so far
    for (uint32_t start = 0; start < count; start++) {
        if (runLast[start] == None || next[start] == None)
            continue;  // not the first of a run, or alone
        // A run of files in file order: each joins the first group whose
        // first file it equals, or starts one.
        firsts.clear();
        for (uint32_t file = start; file != None; file = next[file]) {
            for (uint32_t first : firsts) {
                if (sameBytes(first, file)) {
                    firstOf[file] = first;
                    break;
                }
            }
            if (firstOf[file] == file)
                firsts.push_back(file);
        }
    }
    return firstOf;
}

std::vector<std::vector<uint32_t>> CopyGroups(const std::vector<uint32_t>& firstOf)
{
    uint32_t count = static_cast<uint32_t>(firstOf.size());
    std::vector<uint32_t> members(count, 0);
    for (uint32_t i = 0; i < count; i++)
        members[firstOf[i]]++;
    std::vector<std::vector<uint32_t>> groups;
    std::vector<int32_t> groupOf(count, -1);
    for (uint32_t i = 0; i < count; i++) {
        uint32_t first = firstOf[i];
        if (members[first] < 2)
            continue;
        if (groupOf[first] < 0) {
            groupOf[first] = static_cast<int32_t>(groups.size());
            groups.emplace_back();
        }
        groups[static_cast<size_t>(groupOf[first])].push_back(i);
    }
    return groups;
}
