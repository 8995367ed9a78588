#include "text_encoding.h"

#include <stdint.h>

namespace {

const char ReplacementCharacter[] = "\xEF\xBF\xBD";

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
        size_t start = i;
        if (NextUtf8(text, size, i) == NotUtf8)
            out += ReplacementCharacter;
        else
            out.append(text + start, i - start);
    }
}
