/*
 * Builds, opens and publishes the one current Machine of the process. create lays out a new
 * machine folder, writes its profile and seeds its registry; open loads the profile, clock, name
 * and attribute stores, deferred operations and drives, binds the machine's registry, and only
 * then stores it as current. Machine::current reads an atomic pointer on its hot path and falls
 * back to opening the resolved folder on first use. Current directories, current drive, error mode
 * and drive reloads are guarded by the machine's recursive mutex.
 */
#include "win/Machine.h"

#include "win/AttributeStore.h"
#include "win/Codepage.h"
#include "win/DeferredOps.h"
#include "win/Drive.h"
#include "win/ShortNames.h"

#include "sim/Clock.h"

#include "win/Registry.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace win {
namespace {


// The profile chooses between a simulated counter and the host clock, both at the profile's
// counter frequency.
std::unique_ptr<sim::Clock> makeClock(const Profile& p) {
    if (p.virtualClock()) return sim::makeVirtualClock(p.counterFrequency(), p.pollCostSeconds());
    return sim::makeRealClock(p.counterFrequency());
}

std::mutex& currentMutex() {
    static std::mutex m;
    return m;
}
std::unique_ptr<Machine>& currentSlot() {
    static std::unique_ptr<Machine> machine;
    return machine;
}
// The current machine without the lock: the benchmark's poll loop reads the
// counter through Machine::current() hundreds of thousands of times a second,
// and a mutex there would halve the loop's rate on the real clock. Written
// only under currentMutex(), together with currentSlot().
std::atomic<Machine*>& currentFast() {
    static std::atomic<Machine*> machine{nullptr};
    return machine;
}

// "C:\WINDOWS\SYSTEM" -> "<folder>/drives/c/WINDOWS/SYSTEM" for the folders a
// fresh machine holds; only plain absolute paths on C: are made.
void makeWindowsFolder(const std::filesystem::path& driveC, const std::string& winPath) {
    // Each segment is converted from the ANSI code page to UTF-8; empty segments from doubled
    // backslashes are skipped, and a failure to create the folders is ignored.
    if (winPath.size() < 3 || ansiUpper(winPath[0]) != 'C' || winPath[1] != ':' || winPath[2] != '\\') return;
    std::filesystem::path host = driveC;
    std::string rest = winPath.substr(3);
    std::size_t start = 0;
    while (start < rest.size()) {
        auto end = rest.find('\\', start);
        if (end == std::string::npos) end = rest.size();
        if (end > start) host /= ansiToUtf8(rest.substr(start, end - start));
        start = end + 1;
    }
    std::error_code ec;
    std::filesystem::create_directories(host, ec);
}

RegistryFlavor flavorOf(const Profile& p) {
    return p.platform() == PlatformKind::NT ? RegistryFlavor::WindowsNT : RegistryFlavor::Windows95;
}

// Runs during static initialisation of this file, before main, so the binder is in place before
// any registry call.
const bool lazyBinderInstalled = [] {
    // A program that reaches the registry before anything else touched the
    // machine gets the current machine's store.
    RegistrySetLazyBinder([] { Machine::current(); });
    return true;
}();

}  // namespace

Machine::Machine(std::filesystem::path folder) : folder_(std::move(folder)) {}
Machine::~Machine() = default;

std::filesystem::path Machine::defaultFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg) return std::filesystem::path(xdg) / "win-machine";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : "/tmp") / ".local" / "share" / "win-machine";
}

std::filesystem::path Machine::resolveFolder(const std::optional<std::filesystem::path>& cmdline) {
    if (cmdline && !cmdline->empty()) return *cmdline;
    const char* env = std::getenv("WIN_MACHINE");
    if (env && *env) return env;
    return defaultFolder();
}

bool Machine::create(const std::filesystem::path& folder, std::string_view profileName, std::string* error) {
    auto fail = [&](std::string message) {
        if (error) *error = std::move(message);
        return false;
    };
    // Unknown profile names fail with the full list of known names in the message.
    auto profile = Profile::makeDefault(profileName);
    if (!profile) {
        std::string names;
        for (const auto& n : Profile::knownProfiles()) names += (names.empty() ? "" : ", ") + n;
        return fail("unknown profile \"" + std::string(profileName) + "\" (known: " + names + ")");
    }
    std::error_code ec;
    // An existing machine.ini stops creation before anything in the folder is touched.
    if (std::filesystem::exists(folder / "machine.ini", ec))
        return fail("a machine already exists in " + folder.string());
    std::filesystem::create_directories(folder, ec);
    if (ec) return fail("cannot create " + folder.string() + ": " + ec.message());

    for (const char* sub : {"drives/a", "drives/c", "drives/d", "printer"}) {
        std::filesystem::create_directories(folder / sub, ec);
        if (ec) return fail("cannot create " + (folder / sub).string() + ": " + ec.message());
    }
    const auto driveC = folder / "drives" / "c";
    // The Windows, system, program and temp folders named by the profile are made as host folders
    // under drives/c.
    for (const auto& dir : {profile->windowsDir(), profile->systemDir(), profile->programFilesDir(), profile->tempDir()})
        makeWindowsFolder(driveC, dir);

    std::string message;
    if (!profile->save(folder / "machine.ini", &message)) return fail(message);

    DefaultRegistryParams params;
    params.windowsDir = profile->windowsDir();
    params.systemDir = profile->systemDir();
    params.programFilesDir = profile->programFilesDir();
    params.tempDir = profile->tempDir();
    params.owner = profile->owner();
    params.organization = profile->organization();
    params.productName = profile->get("System", "productName", "");
    params.versionNumber = profile->get("System", "version", "");
    params.flavor = flavorOf(*profile);
    // A value of -1, the default when the key is absent, leaves the registry parameter at its
    // default.
    if (auto v = profile->getInt("System", "cdfsPrefetch", -1); v >= 0) params.cdfsPrefetch = static_cast<DWORD>(v);
    if (auto v = profile->getInt("System", "cdfsCacheSize", -1); v >= 0) params.cdfsCacheSize = static_cast<DWORD>(v);
    // Seeding binds the process-wide registry to the new machine's database and unbinds it
    // afterwards, whether seeding succeeded or not.
    bool seeded = RegistryBind(folder / "registry.db", params.flavor, &message) && SeedDefaultRegistry(params, &message);
    RegistryUnbind();
    // Seeding borrowed the process's registry; give it back to the current machine.
    {
        std::lock_guard lock(currentMutex());
        if (auto& cur = currentSlot()) {
            std::string ignored;
            RegistryBind(cur->folder() / "registry.db", flavorOf(cur->profile()), &ignored);
        }
    }
    if (!seeded) return fail("cannot seed the registry: " + message);
    return true;
}

bool Machine::load(std::string* error) {
    std::string message;
    if (!profile_.load(folder_ / "machine.ini", &message) || !profile_.validate(&message)) {
        if (error) *error = message;
        return false;
    }
    // The clock must exist before reloadDrives, since each Drive is built with a reference to it.
    clock_ = makeClock(profile_);
    shortNames_ = std::make_unique<ShortNames>(folder_ / "shortnames");
    attributes_ = std::make_unique<AttributeStore>(folder_ / "attributes");
    deferred_ = std::make_unique<DeferredOps>(folder_);
    // Cleared folders make currentDirectory answer with the drive root.
    for (auto& dir : currentDirs_) dir.clear();
    if (!reloadDrives(error)) return false;
    currentDrive_ = 'C';
    return true;
}

bool Machine::reloadDrives(std::string* error) {
    std::lock_guard guard(mutex_);
    // Drives are built into a local array first, so a failing letter leaves the previous drives in
    // place; a null drive with no message just means the letter is not set up.
    std::array<std::unique_ptr<Drive>, 26> drives;
    for (char c = 'A'; c <= 'Z'; ++c) {
        std::string message;
        drives[c - 'A'] = Drive::fromProfile(c, profile_, folder_, *clock_, &message);
        if (!drives[c - 'A'] && !message.empty()) {
            if (error) *error = message;
            return false;
        }
    }
    drives_ = std::move(drives);
    return true;
}

bool Machine::open(const std::filesystem::path& folder, std::string* error) {
    std::error_code ec;
    if (!std::filesystem::exists(folder / "machine.ini", ec)) {
        // A missing machine is created with the win98 profile before loading.
        if (!create(folder, "win98", error)) return false;
    }
    auto absolute = std::filesystem::absolute(folder, ec);
    // Falls back to the path as given when it cannot be made absolute.
    std::unique_ptr<Machine> machine(new Machine(ec ? folder : absolute));  // private constructor
    if (!machine->load(error)) return false;
    std::string message;
    if (!RegistryBind(machine->folder_ / "registry.db", flavorOf(machine->profile_), &message)) {
        if (error) *error = "cannot open the registry: " + message;
        return false;
    }
    std::lock_guard lock(currentMutex());
    // The slot owns the machine; the fast pointer is published after it with release order so a
    // reader that sees the pointer also sees the loaded machine.
    currentSlot() = std::move(machine);
    currentFast().store(currentSlot().get(), std::memory_order_release);
    return true;
}

Machine& Machine::current() {
    // The acquire load pairs with the release store in open and closeCurrent.
    if (Machine* fast = currentFast().load(std::memory_order_acquire)) return *fast;
    {
        std::lock_guard lock(currentMutex());
        if (currentSlot()) return *currentSlot();
    }
    std::string error;
    auto folder = resolveFolder(std::nullopt);
    // open takes currentMutex itself, which is why the lock above is released first.
    if (!open(folder, &error)) {
        std::fprintf(stderr, "cannot open the machine in %s: %s\n", folder.c_str(), error.c_str());
        std::exit(1);
    }
    std::lock_guard lock(currentMutex());
    return *currentSlot();
}

bool Machine::hasCurrent() {
    std::lock_guard lock(currentMutex());
    return currentSlot() != nullptr;
}

void Machine::closeCurrent() {
    std::unique_ptr<Machine> machine;
    {
        std::lock_guard lock(currentMutex());
        // The fast pointer is cleared before the slot is emptied; the machine is destroyed after
        // the lock is released, when this function returns.
        currentFast().store(nullptr, std::memory_order_release);
        machine = std::move(currentSlot());
    }
    if (machine) RegistryUnbind();
}

const std::filesystem::path& Machine::folder() const { return folder_; }
Profile& Machine::profile() { return profile_; }
const Profile& Machine::profile() const { return profile_; }

bool Machine::saveProfile(std::string* error) {
    if (!profile_.validate(error)) return false;
    return profile_.save(folder_ / "machine.ini", error);
}

sim::Clock& Machine::clock() { return *clock_; }

// Any case is accepted; a letter outside A to Z, or one without a drive, gives null.
Drive* Machine::drive(char letter) {
    char up = ansiUpper(letter);
    if (up < 'A' || up > 'Z') return nullptr;
    return drives_[up - 'A'].get();
}

ShortNames& Machine::shortNames() { return *shortNames_; }
AttributeStore& Machine::attributes() { return *attributes_; }
DeferredOps& Machine::deferred() { return *deferred_; }

char Machine::currentDrive() const {
    std::lock_guard guard(mutex_);
    return currentDrive_;
}

std::string Machine::currentDirectory(char letter) const {
    std::lock_guard guard(mutex_);
    char up = ansiUpper(letter);
    if (up < 'A' || up > 'Z') return {};
    const auto& dir = currentDirs_[up - 'A'];
    // A drive never given a folder reports its root, such as "D:\".
    return dir.empty() ? std::string{up, ':', '\\'} : dir;
}

void Machine::setCurrentDirectory(char letter, std::string fullPath) {
    std::lock_guard guard(mutex_);
    char up = ansiUpper(letter);
    if (up < 'A' || up > 'Z') return;
    currentDirs_[up - 'A'] = std::move(fullPath);
    // Setting a folder also makes its drive the current one.
    currentDrive_ = up;
}

void Machine::setCurrentDrive(char letter) {
    std::lock_guard guard(mutex_);
    char up = ansiUpper(letter);
    if (up >= 'A' && up <= 'Z') currentDrive_ = up;
}

UINT Machine::errorMode() const {
    std::lock_guard guard(mutex_);
    return errorMode_;
}

UINT Machine::setErrorMode(UINT mode) {
    std::lock_guard guard(mutex_);
    // Returns the previous mode, as SetErrorMode does.
    UINT old = errorMode_;
    errorMode_ = mode;
    return old;
}

std::optional<std::filesystem::path> Machine::networkShare(std::string_view server, std::string_view share) const {
    // The key is the UNC name itself, such as "\\\\srv\\data" in [Network]; a relative host path
    // is taken within the machine folder.
    auto host = profile_.get("Network", "\\\\" + std::string(server) + "\\" + std::string(share));
    if (!host || host->empty()) return std::nullopt;
    std::filesystem::path p = *host;
    if (p.is_relative()) p = folder_ / p;
    return p;
}

bool takeMachineOption(int& argc, char** argv, std::string* error) {
    std::optional<std::filesystem::path> chosen;
    // argv[0] stays; kept arguments are compacted in place from index 1.
    int out = argc > 0 ? 1 : 0;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // "--machine" as the last argument, with no value after it, is kept as an ordinary
        // argument; when the option appears more than once the last one wins.
        if (arg == "--machine" && i + 1 < argc) {
            chosen = argv[++i];
            continue;
        }
        if (arg.starts_with("--machine=")) {
            chosen = std::string(arg.substr(10));
            continue;
        }
        argv[out++] = argv[i];
    }
    argc = out;
    // Keeps argv null-terminated at the new argc.
    if (argv) argv[out] = nullptr;
    auto folder = Machine::resolveFolder(chosen);
    std::string message;
    if (!Machine::open(folder, &message)) {
        if (error) *error = "cannot open the machine in " + folder.string() + ": " + message;
        return false;
    }
    return true;
}

}  // namespace win
