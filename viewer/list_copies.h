// The list's copies: rows whose files hold the same bytes. Each copy's Same
// as names the first file of its group in the rows' (natural) order.
// Files are compared whole only when their sizes and the hashes of the
// bytes read are the same; nothing here touches a window.
#ifndef TARVIK_LIST_COPIES_H
#define TARVIK_LIST_COPIES_H

#include <vector>

#include "list_rows.h"

// Finds the copies among all rows and sets every row's Same as. The rows'
// files are under prefix (RowPath).
void MarkAllCopies(std::vector<ListRow>& rows, const PathPrefix& prefix);

// After the rows named changed came, were read again, were renamed (both
// names) or went: finds again the groups of copies they were or are in,
// and no other. True when a row's Same as changed.
bool MarkCopiesAfter(std::vector<ListRow>& rows, const PathPrefix& prefix, const std::vector<PathString>& changed);

#endif
