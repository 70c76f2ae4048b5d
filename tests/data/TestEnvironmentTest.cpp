// Every variable of the tests' common environment reaches a GoogleTest case:
// the cases are registered one by one from a discovery script, which once
// passed on only the first variable of the list.

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

TEST(TestEnvironment, EveryVariableArrives)
{
    std::istringstream list(DAYLOOM_TEST_ENV_LIST);
    std::string entry;
    int seen = 0;
    while (std::getline(list, entry, '|')) {
        const auto eq = entry.find('=');
        ASSERT_NE(eq, std::string::npos) << entry;
        const std::string name = entry.substr(0, eq);
        const char* value = std::getenv(name.c_str());
        ASSERT_NE(value, nullptr) << name << " is not set";
        EXPECT_EQ(value, entry.substr(eq + 1)) << name;
        ++seen;
    }
    EXPECT_GE(seen, 2);
}
