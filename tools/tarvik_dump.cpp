// tarvik-dump: prints what the main window shows for each replay named.
#include <stdio.h>

#include "dump_main.h"

int main(int argc, char** argv)
{
    return RunDump(argc, argv, stdout, stderr);
}
