#pragma once
// The program after the engine's start-up step: its title and its four
// windows, created once in their order and kept for the program's life.

#include "ustart/AppState.h"

#include <memory>

namespace spindrel {

class SpindrelApp {
public:
    SpindrelApp(DriveEngine& engine, LogFiles& logFiles);
    ~SpindrelApp();
    SpindrelApp(const SpindrelApp&) = delete;
    SpindrelApp& operator=(const SpindrelApp&) = delete;

    AppState& state() { return state_; }
    TForm1& Form1() { return *form1_; }
    Tfgraph& fgraph() { return *fgraph_; }
    Tfdetail& fdetail() { return *fdetail_; }
    TForm4& Form4() { return *form4_; }

private:
    AppState state_;
    std::unique_ptr<TForm1> form1_;
    std::unique_ptr<Tfgraph> fgraph_;
    std::unique_ptr<Tfdetail> fdetail_;
    std::unique_ptr<TForm4> form4_;
};

}  // namespace spindrel
