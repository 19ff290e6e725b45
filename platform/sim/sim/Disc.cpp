// The simulated disc: a tree of entries laid out one after the other in
// blocks, as a mastering program lays out a data disc. File data is either
// generated (the test file) or read from a host file on demand.

#include "sim/Disc.h"

#include "sim/TestData.h"

#include <algorithm>
#include <fstream>
#include <system_error>

namespace sim {
namespace {

// The first blocks of a data disc hold the system area and the volume
// descriptors; files start after them.
constexpr std::uint32_t kFirstFileBlock = 24;

// Splits on either backslash or slash and drops empty parts, so "\\A\\\\B\\" and "A/B" both give
// {"A", "B"}, and the root "\\" gives no parts.
std::vector<std::string> splitPath(std::string_view path) {
    std::vector<std::string> parts;
    std::string cur;
    for (char c : path) {
        if (c == '\\' || c == '/') {
            if (!cur.empty()) parts.push_back(std::move(cur));
            cur.clear();
        } else {
            cur.push_back(c);
        }
    }
    if (!cur.empty()) parts.push_back(std::move(cur));
    return parts;
}

// Folds only ASCII a–z; bytes above 127 must match exactly, so names that differ only in the case
// of an accented letter count as different entries.
bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto ca = static_cast<unsigned char>(a[i]);
        const auto cb = static_cast<unsigned char>(b[i]);
        const auto fa = (ca >= 'a' && ca <= 'z') ? ca - 32 : ca;
        const auto fb = (cb >= 'a' && cb <= 'z') ? cb - 32 : cb;
        if (fa != fb) return false;
    }
    return true;
}

// Rounds up: 2,049 bytes take 2 blocks, and 0 bytes take 0 (addFile still reserves one).
std::uint32_t blocksFor(std::uint64_t size) {
    return static_cast<std::uint32_t>((size + kBlockSize - 1) / kBlockSize);
}

}  // namespace

// Nodes are only ever appended, so indexes held in children and byId stay valid. A replaced file's
// old node stays in nodes and keeps its id and its blocks.
struct Disc::Impl {
    struct Node {
        DiscEntry entry;
        std::vector<std::size_t> children;  // indexes into nodes
        bool generated = false;
        std::filesystem::path hostFile;
    };
    std::vector<Node> nodes;          // nodes[0] is the root
    std::vector<std::size_t> byId;    // file id -> node index
    // The next free block. Each new folder takes one block and each file at least one, so blocks
    // are handed out in the order entries are added.
    std::uint32_t nextBlock = kFirstFileBlock;

    Impl() {
        Node root;
        root.entry.isDirectory = true;
        nodes.push_back(std::move(root));
    }

    // Walks from the root one part at a time; an empty path or "\\" returns the root, and a part
    // below a file fails the lookup.
    std::optional<std::size_t> find(std::string_view path) const {
        std::size_t cur = 0;
        for (const auto& part : splitPath(path)) {
            if (!nodes[cur].entry.isDirectory) return std::nullopt;
            const auto& kids = nodes[cur].children;
            auto it = std::find_if(kids.begin(), kids.end(), [&](std::size_t i) {
                return sameName(nodes[i].entry.name, part);
            });
            if (it == kids.end()) return std::nullopt;
            cur = *it;
        }
        return cur;
    }

    // Matches parts the same way as find, but creates each missing folder, giving it the next
    // block, and returns the node of the last folder.
    std::size_t makeFolders(std::string_view path) {
        std::size_t cur = 0;
        for (const auto& part : splitPath(path)) {
            const auto& kids = nodes[cur].children;
            auto it = std::find_if(kids.begin(), kids.end(), [&](std::size_t i) {
                return sameName(nodes[i].entry.name, part);
            });
            if (it != kids.end()) {
                cur = *it;
                continue;
            }
            Node dir;
            dir.entry.name = part;
            dir.entry.isDirectory = true;
            dir.entry.firstBlock = nextBlock++;
            nodes.push_back(std::move(dir));
            nodes[cur].children.push_back(nodes.size() - 1);
            cur = nodes.size() - 1;
        }
        return cur;
    }

    // Adds or replaces the file at path; returns its node.
    std::size_t addFile(std::string_view path, std::uint64_t size, std::int64_t mtime) {
        auto parts = splitPath(path);
        // An empty path or "\\" has no file name; the root index 0 is returned and nothing is
        // added.
        if (parts.empty()) return 0;
        std::string name = parts.back();
        parts.pop_back();
        std::string folder;
        // Rebuilds the parent path for makeFolders: "\\BENCHMARKS\\CDSPINDREL\\CDDEMO.DAT" gives
        // the folder "\\BENCHMARKS\\CDSPINDREL" and the name "CDDEMO.DAT".
        for (const auto& p : parts) folder += "\\" + p;
        const std::size_t dir = makeFolders(folder);
        Node file;
        file.entry.name = name;
        file.entry.size = size;
        file.entry.mtime = mtime;
        file.entry.firstBlock = nextBlock;
        // Ids count files only, from 0, in the order they are added, and index into byId.
        file.entry.id = static_cast<std::uint32_t>(byId.size());
        // Even an empty file takes one block, so no two files share a firstBlock.
        nextBlock += std::max<std::uint32_t>(1, blocksFor(size));
        nodes.push_back(std::move(file));
        const std::size_t index = nodes.size() - 1;
        byId.push_back(index);
        auto& kids = nodes[dir].children;
        auto old = std::find_if(kids.begin(), kids.end(), [&](std::size_t i) {
            return sameName(nodes[i].entry.name, name);
        });
        // A name already in the folder, in any case, is replaced in place and keeps its position
        // in disc order; the entry takes the new name's case.
        if (old != kids.end())
            *old = index;
        else
            kids.push_back(index);
        return index;
    }
};

Disc::Disc() : impl_(std::make_unique<Impl>()) {}
Disc::~Disc() = default;
Disc::Disc(Disc&&) noexcept = default;
Disc& Disc::operator=(Disc&&) noexcept = default;

// The label and serial are fixed, and the file size is a whole number of blocks, so every test
// disc of a given size is identical.
Disc Disc::testDisc(std::uint32_t testFileBlocks) {
    Disc disc;
    disc.label = "CDSPINDREL";
    disc.serial = 0x1998'0200u;
    disc.addGeneratedFile("\\BENCHMARKS\\CDSPINDREL\\CDDEMO.DAT",
                          std::uint64_t{testFileBlocks} * kBlockSize);
    return disc;
}

void Disc::addGeneratedFile(std::string_view winPath, std::uint64_t size) {
    const std::size_t node = impl_->addFile(winPath, size, 0);
    // Marking the node as generated makes read compute its bytes instead of opening a host file.
    impl_->nodes[node].generated = true;
}

void Disc::addHostTree(std::string_view winDir, const std::filesystem::path& hostDir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<fs::directory_entry> entries;
    // If the folder cannot be listed, the iterator with an error code yields nothing, and only the
    // folder itself is placed on the disc.
    for (const auto& e : fs::directory_iterator(hostDir, ec)) entries.push_back(e);
    // Disc order is name order, so that a disc built from the same tree always
    // has the same layout.
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
    std::string base(winDir);
    // A trailing separator makes base + name a child path; makeFolders then creates winDir even
    // when hostDir turns out to be empty.
    if (base.empty() || (base.back() != '\\' && base.back() != '/')) base += "\\";
    impl_->makeFolders(base);
    for (const auto& e : entries) {
        const std::string name = e.path().filename().string();
        // A disc holds no links; following them could leave the folder or loop.
        if (e.is_symlink(ec)) continue;
        if (e.is_directory(ec)) {
            addHostTree(base + name, e.path());
        } else if (e.is_regular_file(ec)) {
            const auto size = e.file_size(ec);
            // The host's file time is converted to system time and stored as whole seconds since
            // the Unix epoch.
            const auto mtime = std::chrono::duration_cast<std::chrono::seconds>(
                                   std::chrono::file_clock::to_sys(e.last_write_time(ec))
                                       .time_since_epoch())
                                   .count();
            const std::size_t node = impl_->addFile(base + name, ec ? 0 : size, mtime);
            // Only the host path is kept: each read opens the file again, and nothing is held open
            // between reads.
            impl_->nodes[node].hostFile = e.path();
        }
    }
}

std::optional<DiscEntry> Disc::lookup(std::string_view winPath) const {
    const auto node = impl_->find(winPath);
    if (!node) return std::nullopt;
    return impl_->nodes[*node].entry;
}

std::vector<DiscEntry> Disc::list(std::string_view winDir) const {
    std::vector<DiscEntry> out;
    const auto node = impl_->find(winDir);
    // A path that names a file gives an empty list, just like a path that does not exist.
    if (!node || !impl_->nodes[*node].entry.isDirectory) return out;
    for (std::size_t i : impl_->nodes[*node].children) out.push_back(impl_->nodes[i].entry);
    return out;
}

std::size_t Disc::read(std::uint32_t fileId, std::uint64_t offset, std::span<std::byte> out) const {
    if (fileId >= impl_->byId.size()) return 0;
    const auto& node = impl_->nodes[impl_->byId[fileId]];
    // Clamps to the end of the file: reading 4,096 bytes at offset 2,048 of a 5,000-byte file
    // copies 2,952.
    if (offset >= node.entry.size) return 0;
    const std::size_t n = static_cast<std::size_t>(
        std::min<std::uint64_t>(out.size(), node.entry.size - offset));
    if (node.generated) {
        // Generated data depends only on the offset, so any range can be produced without storing
        // it.
        fillTestData(offset, out.first(n));
        return n;
    }
    std::ifstream in(node.hostFile, std::ios::binary);
    if (!in) return 0;
    in.seekg(static_cast<std::streamoff>(offset));
    in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(n));
    // gcount reports what the host file actually delivered, which can be less than n if the file
    // has shrunk since it was added.
    return static_cast<std::size_t>(in.gcount());
}

// nextBlock is one past the last block used, so it is the block count including the 24 reserved
// blocks at the start.
std::uint32_t Disc::totalBlocks() const { return impl_->nextBlock; }

}  // namespace sim
