/* The floor of a dump: what tarvik-dump cannot do without. Opens, reads
 * (the first 4,583 bytes, in one read) and closes each file in turn, and
 * writes BYTES bytes to standard output in all, spread evenly over the
 * files, through one 64 KiB buffer written whenever it is full.
 *
 *   dump-floor BYTES FILE...
 */
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

enum { ReadSize = 4583, WriteSize = 1 << 16 };

static char Out[WriteSize];
static size_t Held;

static void Put(const unsigned char* bytes, size_t size)
{
    while (size > 0) {
        size_t n = WriteSize - Held < size ? WriteSize - Held : size;
        memcpy(Out + Held, bytes, n);
        Held += n;
        bytes += n;
        size -= n;
        if (Held == WriteSize) {
            if (write(1, Out, Held) != (ssize_t)Held)
                exit(1);
            Held = 0;
        }
    }
}

int main(int argc, char** argv)
{
    if (argc < 3) {
        fputs("usage: dump-floor BYTES FILE...\n", stderr);
        return 2;
    }
    unsigned long long total = strtoull(argv[1], NULL, 10);
    unsigned long long files = (unsigned long long)(argc - 2);
    unsigned long long written = 0;
    unsigned char bytes[ReadSize];
    for (int i = 2; i < argc; i++) {
        int fd = open(argv[i], O_RDONLY);
        ssize_t got = fd >= 0 ? read(fd, bytes, sizeof bytes) : -1;
        if (fd >= 0)
            close(fd);
        if (got < 0)
            memset(bytes, 0, sizeof bytes);
        /* This file's share of the bytes, repeated from what it holds. */
        unsigned long long share = total * (unsigned long long)(i - 1) / files - written;
        written += share;
        while (share > 0) {
            size_t n = share < sizeof bytes ? (size_t)share : sizeof bytes;
            Put(bytes, n);
            share -= n;
        }
    }
    if (Held > 0 && write(1, Out, Held) != (ssize_t)Held)
        return 1;
    return 0;
}
