/*
 * Turns each read command into a completion time by keeping a small model of the drive between
 * commands. The model records whether the disc spins, the stretch of consecutive blocks read since
 * the last seek (streamOrigin_ up to streamNext_), when the head reaches streamNext_, and how far
 * the host has taken data (hostNext_). access() first charges command overhead and any spin-up. It
 * then lets advanceStream() carry the read-ahead forward to that moment, and serves the request
 * from the buffer, from the continuing stream, or after a seek.
 */
#include "sim/DriveState.h"

#include <algorithm>
#include <cmath>

namespace sim {

void DriveState::reset() {
    spinning_ = false;
    streamValid_ = false;
    streamOrigin_ = streamNext_ = hostNext_ = 0;
    streamTime_ = 0.0;
}

void DriveState::advanceStream(double t) {
    // The last guard also keeps the elapsed time, and so done, from going negative.
    if (!streamValid_ || !model_.readAhead || t <= streamTime_) return;
    // The head may run at most cacheBlocks() past the block after the last one the host took: with
    // hostNext_ 1000 and a 64-block cache it stops before block 1064.
    const std::uint32_t limit = hostNext_ + mech_.cacheBlocks();
    if (streamNext_ >= limit) {
        // The buffer is full and the head waits; it goes on as soon as the
        // host takes data, so its next block starts no earlier than now.
        streamTime_ = t;
        return;
    }
    const double rate = mech_.blocksPerSecond(streamNext_);
    // Whole blocks only. At 300 blocks/s and 0.105 s elapsed, done is 31; the part block is left
    // for the next call, which is why streamTime_ moves by done/rate and not to t.
    const double done = std::floor((t - streamTime_) * rate);
    const auto room = static_cast<double>(limit - streamNext_);
    if (done >= room) {
        streamNext_ = limit;
        streamTime_ = t;
    } else {
        streamNext_ += static_cast<std::uint32_t>(done);
        streamTime_ += done / rate;
    }
}

double DriveState::access(std::uint32_t first, std::uint32_t count, double now) {
    double t = now + model_.commandOverheadMs / 1000.0;
    // Idle longer than spinDownSeconds since the last completion counts as stopped, so the spin-up
    // is paid again.
    if (!spinning_ || t - lastActivity_ > model_.spinDownSeconds) {
        t += model_.spinUpSeconds;
        spinning_ = true;
        // The read-ahead cannot resume before the spin-up ends.
        if (streamValid_) streamTime_ = std::max(streamTime_, t);
    }
    advanceStream(t);

    const std::uint32_t end = first + count;
    const std::uint32_t cache = mech_.cacheBlocks();
    // The buffer holds at most the last cacheBlocks blocks before the head, and none before the
    // seek target. With origin 100, next 180 and cache 64, low is 116. The ternary avoids unsigned
    // wrap-around.
    const std::uint32_t cacheLow =
        std::max(streamOrigin_, streamNext_ > cache ? streamNext_ - cache : 0u);
    const bool inStream = streamValid_ && first >= cacheLow && first <= streamNext_;

    double dataReady;
    if (inStream) {
        if (end <= streamNext_) {
            dataReady = t;  // all of it is in the buffer
        } else {
            double start = streamTime_;
            if (!model_.readAhead && t > streamTime_) {
                // Without read-ahead the head stopped after the last command:
                // the block has passed and comes round again.
                const double rev = mech_.revolutionSeconds(streamNext_);
                // Waits for the block to come round. With rev 0.1 s and 0.25 s since streamTime_,
                // fmod gives 0.05, so reading starts at t + 0.05.
                start = t + (rev - std::fmod(t - streamTime_, rev));
            }
            dataReady = start + mech_.mediaSeconds(streamNext_, end - streamNext_);
            streamNext_ = end;
            streamTime_ = dataReady;
        }
    } else {
        const std::uint32_t head = streamValid_ ? streamNext_ : 0u;
        // Seek from the head plus half a revolution of rotational wait; without a stream the head
        // counts as at block 0.
        const double start = t + mech_.seekSeconds(head, first) +
                             mech_.revolutionSeconds(first) / 2.0;
        dataReady = start + mech_.mediaSeconds(first, count);
        streamOrigin_ = first;
        streamNext_ = end;
        streamTime_ = dataReady;
        streamValid_ = true;
    }
    hostNext_ = std::max(hostNext_, end);
    // After a seek the host position restarts at the new request even if that is lower.
    if (!inStream) hostNext_ = end;
    // Transfer to the host (2,048 bytes a block) starts once both the command is taken and the
    // data is ready.
    const double done = std::max(t, dataReady) +
                        mech_.interfaceSeconds(std::uint64_t{count} * 2048);
    lastActivity_ = done;
    return done;
}

}  // namespace sim
