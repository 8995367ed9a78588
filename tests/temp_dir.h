// A scratch folder for one test, removed with everything in it afterwards.
#ifndef TARVIK_TEMP_DIR_H
#define TARVIK_TEMP_DIR_H

#include <string>

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    // path() joined with name by the platform's separator.
    std::string File(const std::string& name) const;

private:
    std::string path_;
};

#endif
