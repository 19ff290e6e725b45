/*
 * Gives each registry test a private temporary folder and binds a store file, registry.db, inside
 * it. TempFolder makes a unique directory with mkdtemp and deletes it with its contents on
 * destruction; RegistryTest binds in SetUp and unbinds in TearDown, and a test may call bind again
 * to rebind the same file with another flavour.
 */
#pragma once
// Every registry test gets a fresh machine folder in a temporary directory
// with its own store, bound for the test's duration.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "win/Registry.h"

namespace regtest {

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "regtest-XXXXXX").string();
        // If mkdtemp fails path_ stays empty, which bind then asserts against.
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

class RegistryTest : public ::testing::Test {
protected:
    void bind(win::RegistryFlavor flavor = win::RegistryFlavor::Windows95) {
        std::string error;
        ASSERT_FALSE(machine_.path().empty());
        ASSERT_TRUE(win::RegistryBind(dbFile(), flavor, &error)) << error;
    }
    void SetUp() override { bind(); }
    void TearDown() override { win::RegistryUnbind(); }
    std::filesystem::path dbFile() const { return machine_.path() / "registry.db"; }

    TempFolder machine_;
};

}  // namespace regtest
