#pragma once
// The results window as the sequencer drives it. The window implements it with
// its charts and labels; tests implement it with a recorder.

#include <string>

namespace spindrel {

// Controls that the progress panel can cover.
enum class ProgressArea { Chart1, Chart2, Chart3, GroupBox2 };

// Series of the charts: 1 and 2 are the 16k and 2k lines of Chart1, 3 the
// access-time bars of Chart2, 4 the CPU bars of Chart3.
inline constexpr int kSeries16k = 1;
inline constexpr int kSeries2k = 2;
inline constexpr int kSeriesAccess = 3;
inline constexpr int kSeriesCpu = 4;

class ResultsView {
public:
    virtual ~ResultsView() = default;

    // Clears the charts and resets the labels (the window's creation handler).
    virtual void FormCreate() = 0;
    virtual void ShowProgress(const std::string& message, ProgressArea area) = 0;
    virtual void SetProgress(int percent) = 0;
    virtual void HideProgress() = 0;
    virtual void ClearSeries(int series) = 0;
    virtual void AddPoint(int series, double x, double y, const std::string& text) = 0;
    virtual void AddBar(int series, int position, double value, const std::string& text) = 0;
    // Sets a label by its control name (l16max, l2burst, lrating, ...).
    virtual void SetLabel(const std::string& name, const std::string& text) = 0;
    virtual int SpeedAxisMaximum() = 0;
    virtual void SetSpeedAxisMaximum(int maximum) = 0;
    virtual void SetCaption(const std::string& caption) = 0;
    // Running: only Cancel; finished: Print, Details and Ok.
    virtual void SetRunning(bool running) = 0;
};

}  // namespace spindrel
