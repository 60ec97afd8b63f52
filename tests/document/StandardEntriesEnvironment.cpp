// The standard attribute sets and line kinds exist before any test runs, as they do from start-up
// in the program.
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
