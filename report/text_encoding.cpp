#include "text_encoding.h"

#include <stdint.h>

namespace {

const char ReplacementCharacter[] = "\xEF\xBF\xBD";

// The bytes that may follow lead byte lead as its first continuation, and
// how many continuations the lead takes (0: it starts no sequence).
struct LeadRule {
    int continuations;
    unsigned char low;
    unsigned char high;
};

LeadRule RuleOf(unsigned char lead)
{
    if (lead >= 0xC2 && lead <= 0xDF)
        return {1, 0x80, 0xBF};
    if (lead == 0xE0)
        return {2, 0xA0, 0xBF};
    if (lead == 0xED)
        return {2, 0x80, 0x9F};
    if (lead >= 0xE1 && lead <= 0xEF)
        return {2, 0x80, 0xBF};
    if (lead == 0xF0)
        return {3, 0x90, 0xBF};
    if (lead >= 0xF1 && lead <= 0xF3)
        return {3, 0x80, 0xBF};
    if (lead == 0xF4)
        return {3, 0x80, 0x8F};
    return {0, 0, 0};
}

}  // namespace

size_t CodePageByteAsUtf8(const CodePage& page, unsigned char byte, char* out)
{
    return CharAsUtf8(DecodeByte(page, byte), out);
}

void AppendCp1252Text(std::string& out, const char* text)
{
    AppendDecodedUtf8(out, text, ProgramCodePage());
}

std::string Cp1252ToUtf8(const char* text)
{
    std::string out;
    AppendCp1252Text(out, text);
    return out;
}

TextForm Utf8Form(const CodePage& page)
{
    return TextForm{&page, nullptr};
}

TextForm BytesForm(const CodePage& page)
{
    return TextForm{nullptr, &page};
}

const TextForm& DefaultTextForm()
{
    static const TextForm form = Utf8Form(ProgramCodePage());
    return form;
}

void AppendFormText(std::string& out, const char* text, bool fileText, const TextForm& form)
{
    if (!text)
        return;
    if (form.replay) {
        AppendDecodedUtf8(out, text, fileText ? *form.replay : ProgramCodePage());
        return;
    }
    if (fileText) {
        out += text;
        return;
    }
    std::string utf8;
    AppendDecodedUtf8(utf8, text, ProgramCodePage());
    AppendUtf8AsCodePage(out, utf8.data(), utf8.size(), *form.bytes);
}

void AppendUtf8Replacing(std::string& out, const char* text, size_t size)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    size_t i = 0;
    while (i < size) {
        size_t run = i;
        while (i < size && p[i] < 0x80)
            i++;
        out.append(text + run, i - run);
        if (i >= size)
            break;
        LeadRule rule = RuleOf(p[i]);
        if (rule.continuations == 0) {
            out += ReplacementCharacter;
            i++;
            continue;
        }
        // The longest well-formed start of the sequence: one replacement for
        // it when it breaks off, and the byte that broke it is read again.
        size_t taken = 1;
        bool whole = true;
        for (int c = 0; c < rule.continuations; c++) {
            unsigned char low = c == 0 ? rule.low : 0x80;
            unsigned char high = c == 0 ? rule.high : 0xBF;
            if (i + taken >= size || p[i + taken] < low || p[i + taken] > high) {
                whole = false;
                break;
            }
            taken++;
        }
        if (whole)
            out.append(text + i, taken);
        else
            out += ReplacementCharacter;
        i += taken;
    }
}
