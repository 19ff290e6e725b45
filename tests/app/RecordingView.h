/*
 * Implements ResultsView with plain containers so that a test can run the sequencer without
 * widgets. FormCreate counts its calls and drops every series, ClearSeries empties one series, and
 * AddPoint and AddBar append to the numbered series.
 */
#pragma once
// A results view that keeps what the sequencer shows: the series, the labels,
// the axis, the caption, the buttons and every progress message in order.

#include "core/ResultsView.h"

#include <map>
#include <string>
#include <vector>

namespace spindreltest {

struct ShownPoint {
    double x;
    double y;
    std::string text;
    bool operator==(const ShownPoint&) const = default;
};

class RecordingView : public spindrel::ResultsView {
public:
    std::map<int, std::vector<ShownPoint>> series;
    std::map<std::string, std::string> labels;
    std::vector<std::string> progress;  // "message @area"
    std::vector<std::string> captions;
    // SpeedAxisMaximum returns 4800 until the sequencer sets another value, after which it reads
    // back whatever was set.
    int axisMaximum = 4800;
    bool running = false;
    bool progressVisible = false;
    int formCreates = 0;

    void FormCreate() override
    {
        ++formCreates;
        series.clear();
    }
    void ShowProgress(const std::string& message, spindrel::ProgressArea area) override
    {
        // Indexed by the enumerator's value, so this order must follow the order of ProgressArea.
        static const char* const kAreas[] = {"Chart1", "Chart2", "Chart3", "GroupBox2"};
        progress.push_back(message + " @" + kAreas[static_cast<int>(area)]);
        progressVisible = true;
    }
    void SetProgress(int) override {}
    void HideProgress() override { progressVisible = false; }
    void ClearSeries(int s) override { series[s].clear(); }
    void AddPoint(int s, double x, double y, const std::string& text) override { series[s].push_back({x, y, text}); }
    void AddBar(int s, int position, double value, const std::string& text) override
    {
        // A bar's position is stored as its x, so points and bars compare the same way.
        series[s].push_back({static_cast<double>(position), value, text});
    }
    void SetLabel(const std::string& name, const std::string& text) override { labels[name] = text; }
    int SpeedAxisMaximum() override { return axisMaximum; }
    void SetSpeedAxisMaximum(int m) override { axisMaximum = m; }
    void SetCaption(const std::string& c) override { captions.push_back(c); }
    void SetRunning(bool r) override { running = r; }
};

}  // namespace spindreltest
