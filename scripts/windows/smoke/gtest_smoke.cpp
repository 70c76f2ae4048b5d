// GoogleTest and GoogleMock linked from the SDK.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>

namespace {

// An interface with one virtual method, so MockClock can stand in for it.
class Clock {
public:
    virtual ~Clock() = default;
    virtual int hour() const = 0;
};

class MockClock : public Clock {
public:
    MOCK_METHOD(int, hour, (), (const, override));
};

std::string greeting(const Clock& clock)
{
    // Hours below 12 give "morning". 9 and 15 fall on either side.
    return clock.hour() < 12 ? "morning" : "afternoon";
}

} // namespace

TEST(GTestSmoke, MockDrivesTheResult)
{
    MockClock clock;
    // The first call gets 9 and the second 15. A third call, or fewer than two, fails the test.
    EXPECT_CALL(clock, hour()).WillOnce(testing::Return(9)).WillOnce(testing::Return(15));
    EXPECT_EQ(greeting(clock), "morning");
    EXPECT_EQ(greeting(clock), "afternoon");
}

TEST(GTestSmoke, MatchersWork)
{
    // HasSubstr compares the bytes of two UTF-8 literals.
    EXPECT_THAT(std::string("Понедельник"), testing::HasSubstr("дель"));
}
