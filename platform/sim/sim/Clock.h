#pragma once
// The machine's clock. With the real clock the performance counter follows
// CLOCK_MONOTONIC; with the virtual clock time moves only when something spends
// it: a counter read costs the profile's poll cost, a Sleep its milliseconds, a
// simulated device its modelled duration. Runs in virtual time are therefore
// instant and repeatable.

#include <cstdint>
#include <memory>

namespace sim {

class Clock {
public:
    virtual ~Clock() = default;

    // Counter ticks per second.
    virtual std::int64_t frequency() const = 0;
    // One reading of the performance counter. On the virtual clock each reading
    // first spends the poll cost, so a loop that polls the counter moves time on.
    virtual std::int64_t readCounter() = 0;
    // Sleep: the real clock sleeps; the virtual clock moves on by the duration.
    virtual void sleep(double seconds) = 0;
    // A device's modelled duration: the real clock waits it out precisely (so
    // that a simulated drive behaves like a real one in interactive use), the
    // virtual clock moves on.
    virtual void spend(double seconds) = 0;
    // Seconds since the clock started, without spending anything.
    virtual double now() const = 0;
    virtual bool isVirtual() const = 0;
    // What one counter reading costs in virtual time; 0 on the real clock,
    // where a reading costs whatever the host takes.
    virtual double pollCost() const { return 0.0; }
};

std::unique_ptr<Clock> makeRealClock(std::int64_t frequency);
// pollCostSeconds: what one counter reading costs in virtual time.
std::unique_ptr<Clock> makeVirtualClock(std::int64_t frequency, double pollCostSeconds);

}  // namespace sim
