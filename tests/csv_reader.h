// A strict reader of RFC 4180 CSV for the tests and the fuzzer: records end
// in CRLF (the last one too), a field is either plain (no comma, quote, CR
// or LF) or quoted with its quotes doubled. Anything else is an error.
#ifndef TARVIK_CSV_READER_H
#define TARVIK_CSV_READER_H

#include <string>
#include <utility>
#include <vector>

typedef std::vector<std::string> CsvRecord;

// Returns false, with what went wrong in *why, on text that is not strict
// RFC 4180.
inline bool ReadStrictCsv(const std::string& text, std::vector<CsvRecord>& records, std::string* why)
{
    records.clear();
    size_t i = 0;
    const size_t n = text.size();
    auto fail = [&](const char* what) {
        if (why)
            *why = std::string(what) + " at byte " + std::to_string(i);
        return false;
    };
    while (i < n) {
        CsvRecord record;
        for (;;) {
            std::string field;
            if (i < n && text[i] == '"') {
                i++;
                for (;;) {
                    if (i >= n)
                        return fail("unterminated quoted field");
                    if (text[i] == '"') {
                        if (i + 1 < n && text[i + 1] == '"') {
                            field += '"';
                            i += 2;
                            continue;
                        }
                        i++;
                        break;
                    }
                    field += text[i++];
                }
            } else {
                while (i < n && text[i] != ',' && text[i] != '\r') {
                    if (text[i] == '"' || text[i] == '\n')
                        return fail("quote or LF in a plain field");
                    field += text[i++];
                }
            }
            record.push_back(std::move(field));
            if (i < n && text[i] == ',') {
                i++;
                continue;
            }
            if (i + 1 < n && text[i] == '\r' && text[i + 1] == '\n') {
                i += 2;
                break;
            }
            return fail("a record that does not end in CRLF");
        }
        records.push_back(std::move(record));
    }
    return true;
}

#endif
