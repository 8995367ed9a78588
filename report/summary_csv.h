// Summaries as CSV (RFC 4180): UTF-8, a header row, one row per replay,
// CRLF after every row, a field quoted when it holds a comma, a quote, CR
// or LF (its quotes doubled). Columns: File, Track, Driver, Car,
// Direction, Laps; Downforce and Tire Pressure Left and Right; each of the
// five sliders as its value ("Brake Balance") and its position ("Brake
// Balance slider"); Gear 1 .. Gear Final; Transmission/autom., Damage;
// Record k Name, Car and Time for k = 1 to 8. Values are written as the
// text form shows them, but for the guard that a text cell gets when a
// spreadsheet would run it as a formula (spreadsheet_cell.h).
#ifndef TARVIK_SUMMARY_CSV_H
#define TARVIK_SUMMARY_CSV_H

#include <stddef.h>

#include <string>

#include "csv_field.h"
#include "replay_summary.h"
#include "replay_text.h"

// How a row's text cells (File, Track, Driver, Car, Direction, the records'
// names and cars) are written: Defused puts "'" before one that a
// spreadsheet would run as a formula; Raw writes each exactly as the text
// form shows it (tarvik-dump --csv-raw). Number cells are the same in both.
enum class CsvCells { Defused, Raw };

void AppendCsvHeader(std::string& out);

// One row. path is the file name as given, meant as UTF-8: bytes that are
// not are replaced by U+FFFD. The replay's texts are decoded from
// replayTexts.
void AppendSummaryCsvRow(std::string& out, const char* path, const ReplaySummary& summary,
                         const CodePage& replayTexts = ProgramCodePage(),
                         CsvCells cells = CsvCells::Defused);

// How many columns a row has.
int CsvColumnCount();

#endif
