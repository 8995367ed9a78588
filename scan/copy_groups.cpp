// Groups of copies: files of the same size and hash are compared whole, each
// with the first file of every group found so far among them.
#include "copy_groups.h"

#include <algorithm>

std::vector<uint32_t> FindCopies(const std::vector<CopyCandidate>& files,
                                 const std::function<bool(uint32_t a, uint32_t b)>& sameBytes)
{
    uint32_t count = static_cast<uint32_t>(files.size());
    std::vector<uint32_t> firstOf(count);
    // The files sorted by size, hash and place, their keys beside them (the
    // sort reads no file's entry at random).
    struct Sorted {
        CopyCandidate key;
        uint32_t file;
    };
    std::vector<Sorted> order(count);
    for (uint32_t i = 0; i < count; i++) {
        firstOf[i] = i;
        order[i] = Sorted{files[i], i};
    }
    std::sort(order.begin(), order.end(), [](const Sorted& a, const Sorted& b) {
        if (a.key.size != b.key.size)
            return a.key.size < b.key.size;
        if (a.key.headHash != b.key.headHash)
            return a.key.headHash < b.key.headHash;
        return a.file < b.file;
    });
    std::vector<uint32_t> firsts;  // of the groups of the run so far
    for (uint32_t start = 0; start < count;) {
        uint32_t end = start + 1;
        while (end < count && order[end].key.size == order[start].key.size &&
               order[end].key.headHash == order[start].key.headHash)
            end++;
        // A run of files in file order: each joins the first group whose
        // first file it equals, or starts one.
        firsts.clear();
        for (uint32_t k = start; k < end; k++) {
            uint32_t file = order[k].file;
            for (uint32_t first : firsts) {
                if (sameBytes(first, file)) {
                    firstOf[file] = first;
                    break;
                }
            }
            if (firstOf[file] == file)
                firsts.push_back(file);
        }
        start = end;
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
