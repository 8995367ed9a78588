// The offsets here are written out on purpose rather than taken from the
// reader's layout header: the tests then check the reader against an
// independent statement of where each field lies.
#include "fixture_writer.h"

#include <stdio.h>
#ifdef _WIN32
#include <sys/utime.h>
#else
#include <utime.h>
#endif

namespace {

const long FixtureSize = 4583;  // car name at 4568, 15 bytes: the last field

void Grow(std::vector<unsigned char>& bytes, size_t end)
{
    if (bytes.size() < end)
        bytes.resize(end, 0);
}

}  // namespace

void PutInt32(std::vector<unsigned char>& bytes, long offset, int32_t value)
{
    Grow(bytes, offset + 4);
    uint32_t v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; i++)
        bytes[offset + i] = static_cast<unsigned char>(v >> (8 * i));
}

void PutInt16(std::vector<unsigned char>& bytes, long offset, int16_t value)
{
    Grow(bytes, offset + 2);
    uint16_t v = static_cast<uint16_t>(value);
    bytes[offset] = static_cast<unsigned char>(v);
    bytes[offset + 1] = static_cast<unsigned char>(v >> 8);
}

void PutText(std::vector<unsigned char>& bytes, long offset, const std::string& text, int width)
{
    Grow(bytes, offset + width);
    for (int i = 0; i < width; i++)
        bytes[offset + i] = i < static_cast<int>(text.size()) ? static_cast<unsigned char>(text[i]) : 0;
}

ReplayFixture BelievableFixture()
{
    ReplayFixture f;
    f.laps = 3;
    f.trackId = "Forest";
    f.timeTableSelector = 0;
    f.damage = 1;
    f.automatic = 0;
    // 0.05, -0.10, 0.15, 0.00, -0.25, 0.30, -0.05, 0.10
    const int32_t gears[8] = {3276, -6553, 9830, 0, -16384, 19660, -3276, 6553};
    for (int k = 0; k < 8; k++)
        f.gears[k] = gears[k];
    f.downforceLeft = 12;
    f.downforceRight = 9;
    f.brakeBalance = 55;
    f.rideHeight = -4;
    f.travel = 6;
    f.toeIn = 2;
    f.stiffness = 72089;  // about 1.1
    f.tirePressureLeft = 31;
    f.tirePressureRight = 29;
    f.driver = "M.Keller";
    f.car = "Lancia Stratos";
    const FixtureRecord records[8] = {
        {"Anna Lindqvist", "Peugeot 205 T16", 5910, 6120},
        {"M.Keller", "Lancia Stratos", 5987, 6201},
        {"J. Dupont", "Renault 5 Turbo", 6044, 6255},
        {"Sofia Rossi", "Audi Quattro", 6102, 6310},
        {"T. Haas", "Ford RS200", 6189, 6398},
        {"Erik Berg", "Lancia 037", 6240, 6452},
        {"C. Moreau", "Peugeot 205 T16", 6318, 6533},
        {"P. Novak", "Mitsubishi Lancer", 6402, 6610},
    };
    for (int k = 0; k < 8; k++)
        f.records[k] = records[k];
    return f;
}

ReplayFixture EarlierFixture()
{
    ReplayFixture f = BelievableFixture();
    f.laps = 99;
    f.mirrored = 1;
    f.backward = 1;
    f.trackId = "alps";
    f.timeTableSelector = 1;
    for (int k = 0; k < 8; k++) {
        f.records[k] = {"Earlier " + std::to_string(k), "Earlier car", 7000 + k, 8000 + k};
        f.gears[k] = 32768;
    }
    f.damage = 0;
    f.automatic = 1;
    f.downforceLeft = f.downforceRight = 77;
    f.tirePressureLeft = f.tirePressureRight = 66;
    f.brakeBalance = 40;
    f.rideHeight = 11;
    f.travel = -12;
    f.toeIn = 3;
    f.stiffness = 90000;
    f.driver = "Earlier";
    f.car = "Earlier car";
    return f;
}

std::vector<unsigned char> BuildReplayBytes(const ReplayFixture& f)
{
    std::vector<unsigned char> b(FixtureSize, 0);
    PutInt32(b, 8, f.laps);
    PutInt32(b, 68, f.mirrored);
    PutInt32(b, 72, f.backward);
    PutText(b, 92, f.trackId, 12);
    PutInt32(b, 172, f.timeTableSelector);
    for (int k = 0; k < 8; k++) {
        PutInt32(b, 176 + 4 * k, f.records[k].firstTicks);
        PutInt32(b, 208 + 4 * k, f.records[k].secondTicks);
        PutText(b, 240 + 32 * k, f.records[k].name, 32);
        PutText(b, 496 + 32 * k, f.records[k].car, 32);
    }
    b[1604] = static_cast<unsigned char>(f.damage);
    b[3248] = static_cast<unsigned char>(f.automatic);
    const long gearOffsets[8] = {3488, 3492, 3496, 3500, 3504, 3508, 3480, 3476};
    for (int k = 0; k < 8; k++)
        PutInt32(b, gearOffsets[k], f.gears[k]);
    PutInt32(b, 3514, f.downforceRight);
    PutInt32(b, 3518, f.downforceLeft);
    PutInt16(b, 3522, f.brakeBalance);
    PutInt16(b, 3526, f.rideHeight);
    PutInt16(b, 3530, f.travel);
    PutInt16(b, 3534, f.toeIn);
    PutInt32(b, 3544, f.stiffness);
    PutInt32(b, 3554, f.tirePressureRight);
    PutInt32(b, 3558, f.tirePressureLeft);
    PutText(b, 3616, f.driver, 8);
    PutText(b, 4568, f.car, 15);
    return b;
}

bool WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes)
{
    FILE* file = fopen(path.c_str(), "wb");
    if (!file)
        return false;
    bool ok = bytes.empty() || fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return fclose(file) == 0 && ok;
}

bool WriteReplayFile(const std::string& path, const ReplayFixture& fixture, long size)
{
    std::vector<unsigned char> bytes = BuildReplayBytes(fixture);
    if (size >= 0)
        bytes.resize(static_cast<size_t>(size), 0);
    return WriteBytes(path, bytes);
}

bool SetFileDate(const std::string& path, int64_t seconds)
{
#ifdef _WIN32
    __utimbuf64 times = {seconds, seconds};
    return _utime64(path.c_str(), &times) == 0;
#else
    utimbuf times;
    times.actime = static_cast<time_t>(seconds);
    times.modtime = static_cast<time_t>(seconds);
    return utime(path.c_str(), &times) == 0;
#endif
}
