/*
 * Holds an optional replacement clock behind a static function, so every reading of the time goes
 * through Clock::currentDateTime.
 */
#include "platform/Clock.h"

#include <memory>

namespace dayloom {
namespace {
std::unique_ptr<Clock>& instance()
{
    static std::unique_ptr<Clock> clock;
    return clock;
}
} // namespace

Clock::~Clock() = default;

QDateTime Clock::currentDateTime()
{
    const auto& clock = instance();
    // With no instance installed, the system's local time is read directly.
    return clock ? clock->currentDateTimeImpl() : QDateTime::currentDateTime();
}

void Clock::setInstance(Clock* clock)
{
    instance().reset(clock);
}

QDateTime Clock::currentDateTimeImpl() const
{
    return QDateTime::currentDateTime();
}

} // namespace dayloom
