// Tests over the generated sample archive (skipped when the build made none).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/archive/archive.h"

class SampleArchiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    container_ = arc_CreateContainerEx("Talvar", 0);
    const std::string cpr = std::string(ZW_DATA_DIR) + "/Data/Main.cpr";
    if (arc_AppendArchive(container_, cpr.c_str()) != 1)
      GTEST_SKIP() << "no sample data at " << cpr;
  }
  void TearDown() override { arc_ReleaseContainer(container_); }
  ArcContainer* container_ = nullptr;
};
