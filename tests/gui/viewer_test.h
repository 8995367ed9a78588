// The fixture of the in-process window tests.
#ifndef TARVIK_VIEWER_TEST_H
#define TARVIK_VIEWER_TEST_H

#include <gtest/gtest.h>

#include <string>

#include "fixture_writer.h"
#include "gui_support.h"
#include "replay_summary.h"
#include "temp_dir.h"

// A window test: a scratch folder, the viewer closed after.
class ViewerTest : public ::testing::Test {
protected:
    void TearDown() override { CloseViewer(); }

    // Writes fixture as name in the scratch folder; its path.
    std::string Write(const std::string& name, const ReplayFixture& fixture)
    {
        std::string path = dir.File(name);
        EXPECT_TRUE(WriteReplayFile(path, fixture)) << path;
        return path;
    }

    TempDir dir;
};

#endif
