/*
 * Puts a file-level read on top of DriveState. read() maps a byte range of a DiscEntry to the disc
 * blocks it touches and asks DriveState for the completion time from the clock's current time. It
 * spends that time on the clock, and only then copies bytes from the Disc. Impl keeps model,
 * clock, disc and state together. state is built from Impl's own model copy, which is valid
 * because model is declared before state. setDisc() resets the state, so a new disc starts from
 * rest.
 */
#include "sim/OpticalDrive.h"

#include "sim/DriveState.h"
#include "sim/PerfectBenchmark.h"

#include <algorithm>

namespace sim {

struct OpticalDrive::Impl {
    DriveModel model;
    Clock& clock;
    std::shared_ptr<const Disc> disc;
    DriveState state;

    Impl(DriveModel m, Clock& c, std::shared_ptr<const Disc> d)
        : model(std::move(m)), clock(c), disc(std::move(d)), state(model) {}
};

OpticalDrive::OpticalDrive(DriveModel model, Clock& clock, std::shared_ptr<const Disc> disc)
    : impl_(std::make_unique<Impl>(std::move(model), clock, std::move(disc))) {}

OpticalDrive::~OpticalDrive() = default;

const DriveModel& OpticalDrive::model() const { return impl_->model; }
const Disc* OpticalDrive::disc() const { return impl_->disc.get(); }

void OpticalDrive::setDisc(std::shared_ptr<const Disc> disc) {
    impl_->disc = std::move(disc);
    impl_->state.reset();
}

ReadResult OpticalDrive::read(const DiscEntry& file, std::uint64_t offset, std::span<std::byte> out) {
    if (!impl_->disc) return {ReadStatus::NoDisc, 0};
    const double now = impl_->clock.now();
    // No spin-up, seek or transfer is modelled here; only the command overhead passes.
    if (offset >= file.size || out.empty()) {
        // Nothing to fetch from the disc; the command still goes to the drive.
        impl_->clock.spend(impl_->model.commandOverheadMs / 1000.0);
        return {ReadStatus::Ok, 0};
    }
    const std::uint64_t bytes = std::min<std::uint64_t>(out.size(), file.size - offset);
    const auto first = static_cast<std::uint32_t>(file.firstBlock + offset / kBlockSize);
    // Offset 3000 and 5000 bytes with firstBlock 24: first is 24 + 1 = 25, last is 24 + 7999/2048
    // = 27, count is 3.
    const auto last = static_cast<std::uint32_t>(file.firstBlock + (offset + bytes - 1) / kBlockSize);
    const std::uint32_t count = last - first + 1;

    const double done = impl_->state.access(first, count, now);
    const auto& m = impl_->model;
    // The error range counts only when errorLastBlock is above 0 and not below errorFirstBlock;
    // any overlap with first..last fails the whole read.
    const bool bad = m.errorLastBlock > 0 && m.errorLastBlock >= m.errorFirstBlock &&
                     first <= m.errorLastBlock && last >= m.errorFirstBlock;
    // A failed read still takes its modelled time before reporting the error.
    impl_->clock.spend(done - now);
    if (bad) return {ReadStatus::ReadError, 0};
    const std::size_t n = impl_->disc->read(file.id, offset, out.first(static_cast<std::size_t>(bytes)));
    return {ReadStatus::Ok, n};
}

ExpectedFigures OpticalDrive::expected() const {
    // Builds a separate drive on its own virtual clock, so stating the figures moves neither this
    // drive's clock nor its state.
    PerfectBenchmark perfect(impl_->model, impl_->disc, impl_->clock.frequency(),
                             impl_->clock.pollCost());
    return perfect.all();
}

}  // namespace sim
