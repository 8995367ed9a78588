// The timelines and progressions in the dump's forms.
#include "history_format.h"

#include <string.h>

#include <charconv>

#include "csv_field.h"
#include "json_writer.h"
#include "record_time.h"
#include "replay_date.h"
#include "spreadsheet_cell.h"
#include "summary_writers.h"
#include "text_buffer.h"
#include "text_encoding.h"

namespace {

const char ChangeArrow[] = " \xE2\x86\x92 ";  // " → "
const char ChangeSeparator[] = ", ";
const char NewBestText[] = "new best";
const char NoBestText[] = "no best";
const char Crlf[] = "\r\n";

const char* const TimelinesCsvColumnTable[] = {
    "Track", "Direction", "Driver", "Car", "File", "Date", "Laps", "Best", "Ticks", "New Best", "Changes",
};

void PutShownValue(TextBuffer& b, const std::string& text, bool fileText, const CodePage& replayTexts)
{
    if (text.empty())
        PutText(b, EmptyValueText);
    else
        PutDecodedText(b, text.c_str(), fileText ? replayTexts : ProgramCodePage());
}

void PutChangesLine(TextBuffer& b, const std::vector<FieldComparison>& changes, const CodePage& replayTexts)
{
    for (size_t k = 0; k < changes.size(); k++) {
        const FieldComparison& f = changes[k];
        if (k > 0)
            PutBytes(b, ChangeSeparator, sizeof ChangeSeparator - 1);
        PutDecodedText(b, f.name.c_str(), ProgramCodePage());
        PutChar(b, ' ');
        PutShownValue(b, f.a, f.aFileText, replayTexts);
        PutBytes(b, ChangeArrow, sizeof ChangeArrow - 1);
        PutShownValue(b, f.b, f.bFileText, replayTexts);
    }
}

// A track's name: the table's (the program's own Windows-1252 text), or the
// identifier as the replay stores it.
void AppendTrackName(std::string& out, const HistoryPool& pool, const PooledReplay& key, const CodePage& page)
{
    const char* name = PooledTrackName(pool.records, key.track);
    if (key.track >= 0)
        AppendCp1252Text(out, name);
    else
        ReplayTextAsUtf8(out, name, page);
}

// "track" and "direction" of a timeline or progression; text is scratch.
void JsonTrackAndDirection(JsonWriter& json, std::string& text, const HistoryPool& pool, const PooledReplay& key,
                           const CodePage& page)
{
    text.clear();
    AppendTrackName(text, pool, key, page);
    JsonTrackMembers(json, text, BoardDirectionText(key.direction));
}

// A text block's head: an empty line before every block but the first
// (block 0), then its track and direction, "Schwarzwald, Forward", as the
// boards name them.
void AppendBlockHead(std::string& out, size_t block, const HistoryPool& pool, const PooledReplay& key,
                     const CodePage& page)
{
    if (block > 0)
        out += '\n';
    AppendTrackName(out, pool, key, page);
    if (key.track < 0)
        out += " (unknown track)";
    out += ", ";
    const char* direction = BoardDirectionText(key.direction);
    out += direction ? direction : "no direction";
}

// A driver's or car's text, "-" when empty.
void AppendShownText(std::string& out, const std::string& text, const CodePage& page)
{
    if (text.empty())
        out += EmptyValueText;
    else
        ReplayTextAsUtf8(out, text.c_str(), page);
}

// A driver's or record's name as shown ("-" when empty): its alias, or the
// name as stored.
void AppendNameShown(std::string& out, const char* stored, const CodePage& page, const Aliases* aliases)
{
    const std::string* alias = aliases ? AliasOf(*aliases, stored) : nullptr;
    if (alias)
        out += *alias;
    else
        AppendShownText(out, stored, page);
}

// A name as shown under key, and as stored under storedKey where the two
// differ.
void JsonShownName(JsonWriter& json, const char* key, const char* storedKey, const char* stored,
                   const CodePage& page, const Aliases* aliases)
{
    const std::string* alias = aliases ? AliasOf(*aliases, stored) : nullptr;
    if (!alias) {
        JsonText(json, key, stored, page);
        return;
    }
    JsonUtf8String(json, key, alias->data(), alias->size());
    std::string text;
    ReplayTextAsUtf8(text, stored, page);
    if (text != *alias)
        JsonUtf8String(json, storedKey, text.data(), text.size());
}

// What the writers show of a timeline's entry, made as they walk it: the
// summary of the entry before is kept for its changes.
struct EntryFacts {
    ReplaySummary summary;  // as the pool keeps it
    ReplaySummary before;   // the entry before's
    char date[ReplayDateSize + 8];
    bool dated;
    char best[TimeTextSize];
    std::vector<FieldComparison> changes;
};

void GetEntryFacts(const HistoryPool& pool, const Timeline& timeline, size_t k, EntryFacts& facts)
{
    const TimelineEntry& entry = timeline.entries[k];
    if (k > 0)
        facts.before = facts.summary;
    RestoreHistorySummary(pool, entry.replay, facts.summary);
    facts.dated = FormatReplayDate(pool.replays[entry.replay].date, facts.date, sizeof facts.date);
    facts.best[0] = '\0';
    if (entry.hasBest)
        FormatRecordTime(entry.bestTicks, facts.best, sizeof facts.best);
    facts.changes.clear();
    if (k > 0)
        HistoryChangesOf(pool, timeline.entries[k - 1].replay, facts.before, entry.replay, facts.summary,
                         facts.changes);
}

void AppendCsvText(std::string& out, std::string& text)
{
    DefuseCell(text);
    AppendCsvField(out, text.data(), text.size());
}

// The gain of a step as the times show it: the hundredths between them.
void FormatGain(const ProgressionStep& step, char* out, int size)
{
    int64_t before = RecordHundredths(static_cast<int32_t>(step.ticks + step.gainTicks));
    FormatHundredths(before - RecordHundredths(step.ticks), "", out, size);
}

}  // namespace

void AppendChangesLine(std::string& out, const std::vector<FieldComparison>& changes,
                       const CodePage& replayTexts)
{
    TextBuffer b;
    BeginText(b, out);
    PutChangesLine(b, changes, replayTexts);
    FlushText(b);
}

void AppendTimelinesText(std::string& out, const std::vector<Timeline>& timelines, const HistoryOutput& with)
{
    EntryFacts facts;
    for (size_t t = 0; t < timelines.size(); t++) {
        const Timeline& timeline = timelines[t];
        AppendBlockHead(out, t, with.pool, timeline.key, with.page);
        out += "; ";
        AppendNameShown(out, with.pool.drivers[timeline.driver].c_str(), with.page, with.aliases);
        out += ", ";
        AppendShownText(out, with.pool.cars[timeline.car], with.page);
        out += ": ";
        AppendDecimal(out, static_cast<long long>(timeline.entries.size()));
        out += timeline.entries.size() == 1 ? " replay\n" : " replays\n";
        TextBuffer b;
        BeginText(b, out);
        for (size_t k = 0; k < timeline.entries.size(); k++) {
            const TimelineEntry& entry = timeline.entries[k];
            GetEntryFacts(with.pool, timeline, k, facts);
            PutBytes(b, "  ", 2);
            PutText(b, facts.date);
            PutBytes(b, "  ", 2);
            const std::string& name = with.fileNames[entry.replay];
            PutBytes(b, name.data(), name.size());
            PutBytes(b, "  ", 2);
            PutNumber(b, facts.summary.laps);
            PutText(b, facts.summary.laps == 1 ? " lap  " : " laps  ");
            PutText(b, entry.hasBest ? facts.best : NoBestText);
            if (entry.newBest) {
                PutBytes(b, "  ", 2);
                PutText(b, NewBestText);
            }
            if (!facts.changes.empty()) {
                PutText(b, "  changes: ");
                PutChangesLine(b, facts.changes, with.page);
            }
            PutChar(b, '\n');
        }
        FlushText(b);
        SpillText(with.spill, out);
    }
}

void AppendTimelinesJson(std::string& out, const std::vector<Timeline>& timelines, const HistoryOutput& with)
{
    JsonWriter json;
    JsonBeginDocument(json, out, JsonValue::Array);
    std::string text;
    EntryFacts facts;
    for (const Timeline& timeline : timelines) {
        JsonBeginObject(json, nullptr);
        JsonTrackAndDirection(json, text, with.pool, timeline.key, with.page);
        JsonShownName(json, "driver", "stored_driver", with.pool.drivers[timeline.driver].c_str(), with.page, with.aliases);
        JsonText(json, "car", with.pool.cars[timeline.car].c_str(), with.page);
        JsonBeginArray(json, "replays");
        for (size_t k = 0; k < timeline.entries.size(); k++) {
            const TimelineEntry& entry = timeline.entries[k];
            GetEntryFacts(with.pool, timeline, k, facts);
            JsonBeginObject(json, nullptr);
            const std::string& name = with.fileNames[entry.replay];
            JsonUtf8String(json, "file", name.data(), name.size());
            if (facts.dated)
                JsonUtf8String(json, "date", facts.date, strlen(facts.date));
            else
                JsonNull(json, "date");
            JsonNumber(json, "laps", facts.summary.laps);
            if (entry.hasBest) {
                JsonUtf8String(json, "best", facts.best, strlen(facts.best));
                JsonNumber(json, "ticks", entry.bestTicks);
            } else {
                JsonNull(json, "best");
                JsonNull(json, "ticks");
            }
            JsonBool(json, "new_best", entry.newBest);
            JsonBeginArray(json, "changes");
            for (const FieldComparison& f : facts.changes) {
                JsonBeginObject(json, nullptr);
                JsonString(json, "field", f.name.c_str());
                JsonText(json, "from", f.a.c_str(), f.aFileText ? with.page : ProgramCodePage());
                JsonText(json, "to", f.b.c_str(), f.bFileText ? with.page : ProgramCodePage());
                JsonEndObject(json);
            }
            JsonEndArray(json);
            JsonEndObject(json);
        }
        JsonEndBoard(json, with.spill, out);
    }
    JsonEndLinedDocument(json, out);
}

void AppendTimelinesCsv(std::string& out, const std::vector<Timeline>& timelines, const HistoryOutput& with)
{
    AppendCsvTitles(out, TimelinesCsvColumnTable, sizeof TimelinesCsvColumnTable / sizeof TimelinesCsvColumnTable[0]);
    std::string track;
    std::string driver;
    std::string car;
    std::string text;
    EntryFacts facts;
    for (const Timeline& timeline : timelines) {
        track.clear();
        AppendTrackName(track, with.pool, timeline.key, with.page);
        DefuseCell(track);
        driver.clear();
        if (const std::string* alias = with.aliases ? AliasOf(*with.aliases, with.pool.drivers[timeline.driver].c_str()) : nullptr)
            driver = *alias;
        else
            ReplayTextAsUtf8(driver, with.pool.drivers[timeline.driver].c_str(), with.page);
        DefuseCell(driver);
        car.clear();
        ReplayTextAsUtf8(car, with.pool.cars[timeline.car].c_str(), with.page);
        DefuseCell(car);
        const char* direction = BoardDirectionText(timeline.key.direction);
        for (size_t k = 0; k < timeline.entries.size(); k++) {
            const TimelineEntry& entry = timeline.entries[k];
            GetEntryFacts(with.pool, timeline, k, facts);
            AppendCsvField(out, track.data(), track.size());
            out += ',';
            if (direction)
                out += direction;
            out += ',';
            AppendCsvField(out, driver.data(), driver.size());
            out += ',';
            AppendCsvField(out, car.data(), car.size());
            out += ',';
            text.clear();
            const std::string& name = with.fileNames[entry.replay];
            AppendUtf8Replacing(text, name.data(), name.size());
            AppendCsvText(out, text);
            out += ',';
            out += facts.date;
            out += ',';
            AppendDecimal(out, facts.summary.laps);
            out += ',';
            if (entry.hasBest) {
                out += facts.best;
                out += ',';
                AppendDecimal(out, entry.bestTicks);
            } else {
                out += ',';
            }
            out += ',';
            if (entry.newBest)
                out += NewBestText;
            out += ',';
            text.clear();
            AppendChangesLine(text, facts.changes, with.page);
            AppendCsvText(out, text);
            out += Crlf;
        }
        SpillText(with.spill, out);
    }
}

void AppendProgressionsText(std::string& out, const std::vector<Progression>& progressions, const HistoryOutput& with)
{
    for (size_t p = 0; p < progressions.size(); p++) {
        const Progression& progression = progressions[p];
        AppendBlockHead(out, p, with.pool, progression.key, with.page);
        out += ": ";
        AppendDecimal(out, progression.replays);
        out += progression.replays == 1 ? " replay, " : " replays, ";
        size_t steps = progression.steps.size();
        if (steps == 0) {
            out += "no record\n";
        } else {
            AppendDecimal(out, static_cast<long long>(steps));
            out += steps == 1 ? " step\n" : " steps\n";
        }
        for (const ProgressionStep& step : progression.steps) {
            char date[ReplayDateSize + 8];
            FormatReplayDate(with.pool.replays[step.replay].date, date, sizeof date);
            char time[TimeTextSize];
            FormatRecordTime(step.ticks, time, sizeof time);
            out += "  ";
            out += date;
            out += "  ";
            out += with.fileNames[step.replay];
            out += "  ";
            out += time;
            out += "  ";
            AppendNameShown(out, step.text->name, with.page, with.aliases);
            out += ", ";
            AppendShownText(out, step.text->car, with.page);
            if (step.hasGain) {
                char gain[TimeTextSize];
                FormatGain(step, gain, sizeof gain);
                out += "  (";
                out += gain;
                out += " faster, ";
                AppendDecimal(out, step.gainTicks);
                out += step.gainTicks == 1 ? " tick)" : " ticks)";
            }
            out += '\n';
        }
        SpillText(with.spill, out);
    }
}

void AppendProgressionsJson(std::string& out, const std::vector<Progression>& progressions, const HistoryOutput& with)
{
    JsonWriter json;
    JsonBeginDocument(json, out, JsonValue::Array);
    std::string text;
    for (const Progression& progression : progressions) {
        JsonBeginObject(json, nullptr);
        JsonTrackAndDirection(json, text, with.pool, progression.key, with.page);
        JsonBeginArray(json, "steps");
        for (const ProgressionStep& step : progression.steps) {
            JsonBeginObject(json, nullptr);
            char date[ReplayDateSize + 8];
            if (FormatReplayDate(with.pool.replays[step.replay].date, date, sizeof date))
                JsonUtf8String(json, "date", date, strlen(date));
            else
                JsonNull(json, "date");
            const std::string& name = with.fileNames[step.replay];
            JsonUtf8String(json, "file", name.data(), name.size());
            JsonShownName(json, "name", "stored_name", step.text->name, with.page, with.aliases);
            JsonText(json, "car", step.text->car, with.page);
            JsonRecordTime(json, step.ticks);
            if (step.hasGain)
                JsonNumber(json, "gain_ticks", step.gainTicks);
            else
                JsonNull(json, "gain_ticks");
            JsonEndObject(json);
        }
        JsonEndBoard(json, with.spill, out);
    }
    JsonEndLinedDocument(json, out);
}
