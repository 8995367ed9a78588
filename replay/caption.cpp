#include "caption.h"

#include <stdio.h>
#include <string.h>

namespace {

const char CaptionFormat[] = "Tarvik : [%s]";
const char Ellipsis[] = "...";
// Room for the name: the buffer less "Tarvik : [", "]" and the NUL.
const int NameRoom = CaptionSize - 12;
// A shortened name keeps this many characters of its end.
const int KeptTail = 40;

}  // namespace

const char* FileNameOnly(const char* path)
{
    const char* slash = strrchr(path, '\\');
    return slash ? slash + 1 : path;
}

void FormatCaption(const char* path, char* out)
{
    const char* name = FileNameOnly(path);
    size_t length = strlen(name);
    if (length <= static_cast<size_t>(NameRoom)) {
        snprintf(out, CaptionSize, CaptionFormat, name);
        return;
    }
    char shortened[NameRoom + 1];
    const int head = NameRoom - KeptTail - static_cast<int>(sizeof Ellipsis - 1);
    memcpy(shortened, name, head);
    memcpy(shortened + head, Ellipsis, sizeof Ellipsis - 1);
    memcpy(shortened + head + sizeof Ellipsis - 1, name + length - KeptTail, KeptTail);
    shortened[NameRoom] = '\0';
    snprintf(out, CaptionSize, CaptionFormat, shortened);
}
