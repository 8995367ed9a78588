/*
 * Creates a randomly named folder under the system's temporary directory and removes it on
 * destruction, with File building paths inside it.
 */
#include "temp_dir.h"

#include <filesystem>
#include <random>
#include <system_error>

namespace fs = std::filesystem;

TempDir::TempDir()
{
    std::random_device seed;
    std::mt19937_64 random(seed());
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    for (int attempt = 0; attempt < 1000; attempt++) {
        fs::path candidate = base / ("tarvik-test-" + std::to_string(random() % 100000000));
        // True only for a newly made folder, so a name already taken leads to another draw.
        if (fs::create_directory(candidate, ec)) {
            path_ = candidate.string();
            return;
        }
    }
    path_ = (base / "tarvik-test").string();
    fs::create_directories(path_, ec);
}

TempDir::~TempDir()
{
    std::error_code ec;
    // Passing ec keeps a filesystem error from being thrown out of the destructor.
    fs::remove_all(path_, ec);
}

std::string TempDir::File(const std::string& name) const
{
    return (fs::path(path_) / name).string();
}
