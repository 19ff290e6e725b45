#pragma once
// 8.3 short names. A name that already fits 8.3 is its own short name (in
// upper case); any other gets "BASE~N.EXT", with N the lowest number free in
// its folder when the name is first needed. Assignments are stored with the
// machine, so a name keeps its short name between runs even when files that
// sort before it appear later.

#include "win/DirCache.h"
#include "win/MachineStore.h"

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace win {

class ShortNames {
public:
    explicit ShortNames(std::filesystem::path file);

    // True when name (ANSI, any case) is a valid 8.3 name.
    static bool isValid83(std::string_view name);

    // Short names of all names of one folder, in the order given. folderKey
    // is the folder's full long path in upper case; names are every entry of
    // that folder (long names, ANSI).
    std::vector<std::string> shortNamesOf(std::string_view folderKey, const std::vector<std::string>& names);
    // The short name of one entry of the folder.
    std::string shortNameOf(std::string_view folderKey, std::string_view longName,
                            const std::vector<std::string>& names);
    // The entry of the folder whose short name is shortName (any case).
    std::optional<std::string> longNameOf(std::string_view folderKey, std::string_view shortName,
                                          const std::vector<std::string>& names);
    // The same for a host folder's listing, answered from an index of the
    // assignments when the name was handed out before.
    std::optional<std::string> longNameOf(std::string_view folderKey, std::string_view shortName,
                                          const DirListing& listing);

private:
    void refresh();

    std::mutex mutex_;
    MachineStore store_;
    // folder key -> (upper-case long name -> short name)
    std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> folders_;
    // folder key -> (short name -> upper-case long name), rebuilt with folders_
    std::map<std::string, std::unordered_map<std::string, std::string>, std::less<>> reverse_;
    void index();
};

}  // namespace win
