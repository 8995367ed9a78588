// The timelines and progressions in the dump's forms.
#include "history_format.h"

#include "summary_writers.h"
#include "text_encoding.h"

namespace {

const char ChangeArrow[] = " \xE2\x86\x92 ";  // " → "
const char ChangeSeparator[] = ", ";

void AppendShownValue(std::string& out, const std::string& text, bool fileText, const CodePage& replayTexts)
{
    if (text.empty())
        out += EmptyValueText;
    else
        AppendDecodedUtf8(out, text.c_str(), fileText ? replayTexts : ProgramCodePage());
}

}  // namespace

void AppendChangesLine(std::string& out, const std::vector<FieldComparison>& changes,
                       const CodePage& replayTexts)
{
    for (size_t k = 0; k < changes.size(); k++) {
        const FieldComparison& f = changes[k];
        if (k > 0)
            out += ChangeSeparator;
        AppendCp1252Text(out, f.name.c_str());
        out += ' ';
        AppendShownValue(out, f.a, f.aFileText, replayTexts);
        out += ChangeArrow;
        AppendShownValue(out, f.b, f.bFileText, replayTexts);
    }
}
