#pragma once
// The fixture every window-layer test starts from: a fresh machine folder in
// a temporary directory, and no window left over from the test before.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "win/User.h"
#include "win/WindowManager.h"

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/ui-test-XXXXXX";
        const char* dir = mkdtemp(pattern);
        ASSERT_NE(dir, nullptr);
        machine_ = dir;
        setenv("WIN_MACHINE", dir, 1);
    }

    void TearDown() override {
        std::vector<win::HWND> tops;
        win::WindowManager::instance().forEachWindow([&](win::HWND h, const auto& w) {
            if (!w->isChild()) tops.push_back(h);
        });
        for (win::HWND h : tops) win::DestroyWindow(h);
        std::error_code ec;
        std::filesystem::remove_all(machine_, ec);
    }

    static std::string dataPath(const std::string& name) {
        const char* src = std::getenv("SUITE_SOURCE_DIR");
        return std::string(src != nullptr ? src : ".") + "/tests/platform/ui/data/" + name;
    }

    std::filesystem::path machine_;
};
