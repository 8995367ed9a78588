// tarvik-fuzz-replay [FOLDER...]: the fuzzer's checks, without libFuzzer,
// on the seed files (written from field values in memory) and on each
// input kept in the FOLDERs, every one through a file as well. A kept
// input is a NAME.hex file, its bytes as hex digits (whitespace between
// them is skipped). Aborts at the first failed check, naming the input.
#include <stdio.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "fuzz_harness.h"
#include "hex_digit.h"
#include "hostile_files.h"

namespace fs = std::filesystem;

namespace {

// The bytes of a .hex file; false when it cannot be read or holds anything
// but hex digits in pairs and whitespace.
bool ReadHexFile(const std::string& path, std::vector<uint8_t>& bytes)
{
    FILE* file = fopen(path.c_str(), "rb");
    if (!file)
        return false;
    bytes.clear();
    int high = -1;
    bool ok = true;
    for (int c; ok && (c = fgetc(file)) != EOF;) {
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t')
            continue;
        int digit = HexDigitValue(c);
        ok = digit >= 0;
        if (ok && high < 0) {
            high = digit;
        } else if (ok) {
            bytes.push_back(static_cast<uint8_t>(high * 16 + digit));
            high = -1;
        }
    }
    fclose(file);
    return ok && high < 0;
}

void Replay(const std::string& name, const std::vector<uint8_t>& bytes)
{
    fprintf(stderr, "tarvik-fuzz-replay: %s (%zu bytes)\n", name.c_str(), bytes.size());
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
}

}  // namespace

int main(int argc, char** argv)
{
    LLVMFuzzerInitialize(&argc, &argv);
    FuzzEveryInputThroughAFile();
    int replayed = 0;
    for (const HostileFile& seed : SeedFiles()) {
        Replay(seed.name, std::vector<uint8_t>(seed.bytes.begin(), seed.bytes.end()));
        replayed++;
    }
    int kept = 0;
    for (int i = 1; i < argc; i++) {
        std::error_code ec;
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(argv[i], ec)) {
            if (entry.path().extension() == ".hex")
                names.push_back(entry.path().string());
        }
        if (ec) {
            fprintf(stderr, "tarvik-fuzz-replay: cannot read the folder %s\n", argv[i]);
            return 1;
        }
        std::sort(names.begin(), names.end());
        for (const std::string& name : names) {
            std::vector<uint8_t> bytes;
            if (!ReadHexFile(name, bytes)) {
                fprintf(stderr, "tarvik-fuzz-replay: %s is not bytes in hex\n", name.c_str());
                return 1;
            }
            Replay(name, bytes);
            kept++;
        }
    }
    printf("tarvik-fuzz-replay: %d seed files and %d kept inputs passed every check\n", replayed, kept);
    return 0;
}
