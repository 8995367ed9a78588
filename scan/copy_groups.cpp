// Groups of copies: files of the same size and hash are compared whole, each
// with the first file of every group found so far among them.
#include "copy_groups.h"

#include <algorithm>

std::vector<uint32_t> FindCopies(const std::vector<CopyCandidate>& files,
                                 const std::function<bool(uint32_t a, uint32_t b)>& sameBytes)
{
    uint32_t count = static_cast<uint32_t>(files.size());
    std::vector<uint32_t> firstOf(count);
    std::vector<uint32_t> order(count);
    for (uint32_t i = 0; i < count; i++) {
        firstOf[i] = i;
        order[i] = i;
    }
    auto key = [&files](uint32_t a, uint32_t b) {
        if (files[a].size != files[b].size)
            return files[a].size < files[b].size;
        if (files[a].headHash != files[b].headHash)
            return files[a].headHash < files[b].headHash;
        return a < b;
    };
    std::sort(order.begin(), order.end(), key);
    std::vector<uint32_t> firsts;  // of the groups of the run so far
    for (uint32_t start = 0; start < count;) {
        uint32_t end = start + 1;
        while (end < count && files[order[end]].size == files[order[start]].size &&
               files[order[end]].headHash == files[order[start]].headHash)
            end++;
        // A run of files in file order: each joins the first group whose
        // first file it equals, or starts one.
        firsts.clear();
        for (uint32_t k = start; k < end; k++) {
            uint32_t file = order[k];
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
