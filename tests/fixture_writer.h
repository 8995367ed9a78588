// Builds replay files for the tests from field values.
#ifndef TARVIK_FIXTURE_WRITER_H
#define TARVIK_FIXTURE_WRITER_H

#include <stdint.h>

#include <string>
#include <vector>

struct FixtureRecord {
    std::string name;  // up to 32 bytes; longer is cut
    std::string car;
    int32_t firstTicks;   // table at 176
    int32_t secondTicks;  // table at 208
};

// Every field the program reads, as stored. Texts are raw bytes (Windows-1252)
// written up to their field's width, NUL-padded when shorter.
struct ReplayFixture {
    int32_t laps = 3;
    int32_t mirrored = 0;
    int32_t backward = 0;
    std::string trackId = "Forest";
    int32_t timeTableSelector = 0;
    FixtureRecord records[8];
    int8_t damage = 0;
    int8_t automatic = 0;
    // 1st..6th gear, reverse, final (the window's order), 16.16
    int32_t gears[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    int32_t downforceLeft = 0;
    int32_t downforceRight = 0;
    int16_t brakeBalance = 50;
    int16_t rideHeight = 0;
    int16_t travel = 0;
    int16_t toeIn = 0;
    int32_t stiffness = 65536;
    int32_t tirePressureLeft = 0;
    int32_t tirePressureRight = 0;
    std::string driver = "Driver";
    std::string car = "Car";
};

// A complete fixture with believable values throughout.
ReplayFixture BelievableFixture();

// A complete fixture unlike the believable one and every hostile file in
// every field: loaded before a case, so that a value kept from it shows.
ReplayFixture EarlierFixture();

// The file's bytes: every field at its offset, the rest zero. The result is
// exactly long enough to hold every field.
std::vector<unsigned char> BuildReplayBytes(const ReplayFixture& fixture);

// Writes bytes to path; returns false on failure.
bool WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes);

// Writes the fixture to path, cut to size bytes when size >= 0.
bool WriteReplayFile(const std::string& path, const ReplayFixture& fixture, long size = -1);

// Sets the file's last-write (and last-access) time to seconds since
// 1970-01-01 UTC: a replay's date. Returns false on failure.
bool SetFileDate(const std::string& path, int64_t seconds);

// Stores value little-endian at offset (the buffer grows as needed).
void PutInt32(std::vector<unsigned char>& bytes, long offset, int32_t value);
void PutInt16(std::vector<unsigned char>& bytes, long offset, int16_t value);
void PutText(std::vector<unsigned char>& bytes, long offset, const std::string& text, int width);

#endif
