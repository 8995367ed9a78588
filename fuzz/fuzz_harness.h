// The fuzzer's entry points, for a program that replays inputs without
// libFuzzer (replay_main.cpp) as well as for libFuzzer itself.
#ifndef TARVIK_FUZZ_HARNESS_H
#define TARVIK_FUZZ_HARNESS_H

#include <stddef.h>
#include <stdint.h>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

// From now on every input goes through a file as well as from memory.
void FuzzEveryInputThroughAFile();

#endif
