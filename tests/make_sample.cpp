// Writes the bundled sample replay: make-sample OUTPUT.rpl
#include <stdio.h>

#include "fixture_writer.h"

// Serialises the believable fixture to the one path given; exits with 2 on wrong usage, 1 when
// writing fails, otherwise 0.
int main(int argc, char** argv)
{
    if (argc != 2) {
        fputs("Usage: make-sample OUTPUT.rpl\n", stderr);
        return 2;
    }
    if (!WriteReplayFile(argv[1], BelievableFixture())) {
        fprintf(stderr, "make-sample: cannot write '%s'\n", argv[1]);
        return 1;
    }
    return 0;
}
