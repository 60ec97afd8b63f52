#pragma once
// The standard attribute sets and line kinds exist before any test runs, as they do from start-up
// in the program. Included by exactly one source file of each test program that needs them.
#include <gtest/gtest.h>

#include "foundation/AttributeAccess.h"

namespace {
class StandardEntriesEnvironment : public testing::Environment
{
public:
    void SetUp() override { CreateStandardEntries(); }
};

testing::Environment* const standardEntries = testing::AddGlobalTestEnvironment(new StandardEntriesEnvironment);
} // namespace
