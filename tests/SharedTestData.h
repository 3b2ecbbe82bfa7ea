#pragma once
// Test data that nobody on the project wrote lives beside the checkout, in
// ../shared/testdata. Where it is missing a test that needs it skips on a
// developer's machine; under CI (CI=true) a missing file is a failure, so
// that a broken checkout cannot pass by skipping.

#include <gtest/gtest.h>

#include "CiRun.h"

// Ends the current test when `present` is false: a failure under CI, a skip
// elsewhere. `what` names the missing data in the message.
#define VELMORA_REQUIRE_SHARED_TESTDATA(present, what)                            \
  do {                                                                            \
    if (!(present)) {                                                             \
      if (::velmora::testing::UnderCi()) FAIL() << "missing test data: " << what; \
      GTEST_SKIP() << "missing test data: " << what;                              \
    }                                                                             \
  } while (0)
