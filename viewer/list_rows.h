// The list window's rows: the few texts and numbers its columns show of one
// scanned replay, the sort orders of the columns and the filter's match.
// Nothing here touches a window; the scan thread makes rows, the window's
// thread keeps them.
#ifndef TARVIK_LIST_ROWS_H
#define TARVIK_LIST_ROWS_H

#include <stdint.h>

#include <memory>
#include <string>
#include <vector>

#include "path_char.h"
#include "replay_scan.h"

enum ListColumn {
    FileColumn,
    NoteColumn,  // why a file is not a replay, or cannot be read
    TrackColumn,
    DriverColumn,
    CarColumn,
    DirectionColumn,
    LapsColumn,
    BestTimeColumn,
    ModifiedColumn,
    SameAsColumn,  // of a copy: the first file of its group
    ListColumnCount
};

// What the list keeps of each file, for as long as the list shows it: a
// folder of 100,000 replays holds as many, so a row holds no path (it is
// made again from the folder and the File text, RowPath) and no name
// besides its File text (RowName), and its texts lie in one block.
struct ListRow {
    // The column texts in column order, each ended by a NUL. A replay's
    // Note is empty; a file that is not a replay has its name and its
    // Note, the others are empty. Then, in the same string, the same
    // texts in lower case laid out alike, for the filter and the sort
    // (RowFolded).
    std::wstring texts;
    uint16_t textStart[ListColumnCount];
    int32_t laps;
    int32_t bestTicks;
    int64_t modified;
    uint64_t size;      // of the file as read, and the hash of the bytes
    uint64_t headHash;  // read (HashReplayBytes): copies have the same
    uint32_t arrival;  // its place in the scan's (natural) order
    uint32_t pooled;   // its replay in the list's RecordPool, or NotPooled
    bool replay;       // read and a replay: the columns hold its values
    bool copyChecked;  // its Same as was found with its bytes as they are
    uint16_t fileTexts; // bit k: column k holds one of the replay's own texts
};

constexpr uint32_t NotPooled = 0xFFFFFFFFu;

// The row of a scanned file. A replay's summary stays in scanned, for the
// window's record pool (PoolHistoryReplay) as the row is taken in.
ListRow MakeListRow(const ScanRow& scanned, uint32_t arrival);

const wchar_t* RowText(const ListRow& row, int column);

// The column's text in lower case.
const wchar_t* RowFolded(const ListRow& row, int column);

// The row's name below the folder listed ("a.rpl", "sub\\b.rpl"): its File
// text.
inline const PathChar* RowName(const ListRow& row)
{
    return RowText(row, FileColumn);
}

struct PathPrefix;

// The path of the row's file: the folder's prefix joined with its name, as
// the scan joined them.
PathString RowPath(const PathPrefix& prefix, const ListRow& row);

// Sets the row's Same as: the name of the first file of its group of
// copies, or "" for a row that is not a copy.
void SetSameAs(ListRow& row, const PathChar* first);

// Whether the row's Same as names a file (told by the row itself, without
// a look at its texts).
inline bool HasSameAs(const ListRow& row)
{
    return row.texts.size() / 2 > static_cast<size_t>(row.textStart[SameAsColumn]) + 1;
}

// The column's order of two rows: <0, 0 or >0. Numbers as numbers, times
// as times, dates as dates, texts in natural order without regard to case;
// rows without a value come first.
int CompareRows(const ListRow& a, const ListRow& b, int column);

// A text in the lower case of the filter and the sort.
std::wstring FoldedText(std::wstring text);

// The words of a filter text, in lower case.
std::vector<std::wstring> FilterWords(const std::wstring& text);

// True when every word occurs in one of the row's texts (Same as, which
// names another file, aside).
bool RowMatches(const ListRow& row, const std::vector<std::wstring>& words);

// Whether every row that matches after matches before too: each word of
// before occurs within a word of after (a word typed further, or another
// word added). Then the rows after matches are among those before matched.
bool WordsNarrow(const std::vector<std::wstring>& before, const std::vector<std::wstring>& after);

// Keeps of shown (indices into rows, in the order shown) the rows that
// match words, in the same order.
void NarrowRows(const std::vector<ListRow>& rows, const std::vector<std::wstring>& words, std::vector<int>& shown);

// Fills shown with the indices of the rows that match words, in the order
// of column (ascending or not); stable. column < 0 keeps the scan's order.
void ArrangeRows(const std::vector<ListRow>& rows, const std::vector<std::wstring>& words,
                 int column, bool ascending, std::vector<int>& shown);

// The column's title ("File", "Track", ...).
const wchar_t* ColumnHeading(int column);

// The rows which (indices into rows) as Copy puts them on the clipboard: a
// header line of the column titles, then a line per row, the texts of its
// columns as shown, separated by tabs; LF line ends. A spreadsheet takes
// such rows on paste: a text cell (File, Track, Driver, Car, Direction)
// that it would run as a formula gets a "'" before it (DefuseCell); Laps,
// Best time and Modified are never changed.
std::wstring RowsAsText(const std::vector<ListRow>& rows, const std::vector<int>& which);

// The same as the bytes of an ANSI program's paste: the replay's texts as
// the file holds them (encoded back into ReplayTextPage), the rest in the
// system's code page.
std::string RowsAsBytes(const std::vector<ListRow>& rows, const std::vector<int>& which);

// The largest share of the list's width, in percent, that the column
// takes when it is made as wide as its texts.
int ColumnMostShare(int column);

// LVCFMT_RIGHT for the columns of numbers, LVCFMT_LEFT for the others.
int ColumnFormat(int column);

// 12345 as "12,345".
std::wstring GroupedNumber(uint64_t number);

#endif
