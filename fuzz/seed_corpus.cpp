// Writes the hostile seed files: tarvik-seeds DIR (one DIR/NAME.rpl each).
#include <stdio.h>

#include <string>

#include "hostile_files.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        fputs("Usage: tarvik-seeds DIR\n", stderr);
        return 2;
    }
    std::string dir = argv[1];
    int written = 0;
    for (const HostileFile& file : SeedFiles()) {
        std::string path = dir + "/" + file.name + ".rpl";
        if (!WriteBytes(path, file.bytes)) {
            fprintf(stderr, "tarvik-seeds: cannot write '%s'\n", path.c_str());
            return 1;
        }
        written++;
    }
    printf("tarvik-seeds: %d files in %s\n", written, dir.c_str());
    return 0;
}
