/*
 * Implements a small stdio layer over the FileApi handle calls. Each stream is a CrtFile owned by
 * a process-wide registry, and every public function first checks through known() that its pointer
 * is registered, returning an end or error value otherwise. A stream holds either read-ahead (in,
 * inPos) or pending output (out), not both: refilling flushes output first, and writing drops
 * read-ahead. Text mode turns CR LF into LF on input and LF into CR LF on output, and treats
 * Ctrl-Z as the end.
 */
#include "win/CrtFile.h"

#include "win/FileApi.h"
#include "win/errors.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace win::crt {

// The end-of-file mark of text files.
constexpr char kCtrlZ = 0x1A;
// Size of each read, and the amount of pending output at which put writes through.
constexpr std::size_t kReadChunk = 4096;

struct CrtFile {
    HANDLE handle = INVALID_HANDLE_VALUE;
    bool text = true;
    bool append = false;
    bool canRead = false;
    bool canWrite = false;
    bool eof = false;
    bool error = false;
    std::vector<char> in;   // raw bytes read ahead
    std::size_t inPos = 0;
    std::string out;        // translated bytes not yet written

    ~CrtFile() {
        flushOut();
        if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    }

    bool flushOut() {
        if (out.empty()) return true;
        // In append mode every write goes to the current end of the file, whatever seeks came
        // before it.
        if (append) SetFilePointer(handle, 0, nullptr, FILE_END);
        DWORD written = 0;
        bool ok = WriteFile(handle, out.data(), static_cast<DWORD>(out.size()), &written, nullptr) &&
                  written == out.size();
        // Pending output is cleared whether or not the write succeeded; a failure shows only in
        // error.
        out.clear();
        if (!ok) error = true;
        return ok;
    }

    // Drops read-ahead bytes, moving the handle back to where the reader is.
    void dropIn() {
        if (inPos < in.size()) {
            // For a 4096-byte chunk read up to position 100, back is -3996, which puts the handle
            // at the reader's position.
            LONG back = -static_cast<LONG>(in.size() - inPos);
            SetFilePointer(handle, back, nullptr, FILE_CURRENT);
        }
        in.clear();
        inPos = 0;
    }

    // The next raw byte, or kEof.
    int rawGet() {
        if (inPos == in.size()) {
            if (!flushOut()) return kEof;
            in.resize(kReadChunk);
            DWORD got = 0;
            // A failed read counts as end of data, with the error flag set.
            if (!ReadFile(handle, in.data(), static_cast<DWORD>(in.size()), &got, nullptr)) {
                error = true;
                got = 0;
            }
            in.resize(got);
            inPos = 0;
            if (got == 0) return kEof;
        }
        return static_cast<unsigned char>(in[inPos++]);
    }

    int get() {
        if (eof || !canRead) return kEof;
        int c = rawGet();
        if (c == kEof) {
            eof = true;
            return kEof;
        }
        if (text) {
            if (c == kCtrlZ) {
                --inPos;  // stays at the mark, as the run-time does
                eof = true;
                return kEof;
            }
            if (c == '\r') {
                int next = rawGet();
                if (next == '\n') return '\n';
                // rawGet has just taken a byte from the current chunk, so --inPos stays in range.
                // A lone CR is kept and the byte after it is pushed back; a CR at the very end of
                // the file stays a CR.
                if (next != kEof) --inPos;
            }
        }
        return c;
    }

    bool put(const char* data, std::size_t n) {
        if (!canWrite) {
            error = true;
            return false;
        }
        // Writing after reading: the read-ahead is dropped so that output lands where the reader
        // stood.
        if (!in.empty()) dropIn();
        for (std::size_t i = 0; i < n; ++i) {
            if (text && data[i] == '\n') out += '\r';
            out += data[i];
        }
        if (out.size() >= kReadChunk) return flushOut();
        return true;
    }
};

namespace {

std::mutex& streamsMutex() {
    static std::mutex m;
    return m;
}
std::map<CrtFile*, std::unique_ptr<CrtFile>>& streams() {
    static std::map<CrtFile*, std::unique_ptr<CrtFile>> s;
    return s;
}

bool known(CrtFile* f) {
    std::lock_guard lock(streamsMutex());
    return f && streams().count(f) != 0;
}

}  // namespace

CrtFile* fopen(const char* path, const char* mode) {
    if (!path || !mode || !*mode) {
        SetLastError(static_cast<DWORD>(ERROR_INVALID_PARAMETER));
        return nullptr;
    }
    auto f = std::make_unique<CrtFile>();
    const bool plus = std::strchr(mode, '+') != nullptr;
    // A 'b' anywhere in the mode selects binary. For example, "a+b" opens for writing and reading,
    // appending, in binary.
    f->text = std::strchr(mode, 'b') == nullptr;
    DWORD access = 0, disposition = 0;
    switch (mode[0]) {
    case 'r':
        access = GENERIC_READ | (plus ? GENERIC_WRITE : 0);
        disposition = OPEN_EXISTING;
        break;
    case 'w':
        access = GENERIC_WRITE | (plus ? GENERIC_READ : 0);
        disposition = CREATE_ALWAYS;
        break;
    case 'a':
        access = GENERIC_WRITE | (plus ? GENERIC_READ : 0);
        disposition = OPEN_ALWAYS;
        f->append = true;
        break;
    default:
        SetLastError(static_cast<DWORD>(ERROR_INVALID_PARAMETER));
        return nullptr;
    }
    f->canRead = access & GENERIC_READ;
    f->canWrite = access & GENERIC_WRITE;
    f->handle = CreateFileA(path, access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, disposition,
                            FILE_ATTRIBUTE_NORMAL, 0);
    if (f->handle == INVALID_HANDLE_VALUE) return nullptr;
    CrtFile* raw = f.get();
    std::lock_guard lock(streamsMutex());
    streams().emplace(raw, std::move(f));
    return raw;
}

// The stream leaves the registry under the lock, so no later call can reach it, and is flushed
// outside the lock. The handle closes when owned goes out of scope, and the result reflects only
// the flush.
int fclose(CrtFile* file) {
    std::unique_ptr<CrtFile> owned;
    {
        std::lock_guard lock(streamsMutex());
        auto it = streams().find(file);
        if (it == streams().end()) return kEof;
        owned = std::move(it->second);
        streams().erase(it);
    }
    bool ok = owned->flushOut();
    return ok ? 0 : kEof;
}

int fgetc(CrtFile* file) { return known(file) ? file->get() : kEof; }

// Reads at most n - 1 characters, keeps the newline and always terminates the buffer. The result
// is null when nothing was read, which includes n of 1.
char* fgets(char* buffer, int n, CrtFile* file) {
    if (!known(file) || !buffer || n <= 0) return nullptr;
    int i = 0;
    while (i < n - 1) {
        int c = file->get();
        if (c == kEof) break;
        buffer[i++] = static_cast<char>(c);
        if (c == '\n') break;
    }
    buffer[i] = '\0';
    return i == 0 ? nullptr : buffer;
}

int fputs(const char* text, CrtFile* file) {
    if (!known(file) || !text) return kEof;
    return file->put(text, std::strlen(text)) ? 0 : kEof;
}

int fputc(int c, CrtFile* file) {
    if (!known(file)) return kEof;
    char ch = static_cast<char>(c);
    return file->put(&ch, 1) ? static_cast<unsigned char>(ch) : kEof;
}

int fprintf(CrtFile* file, const char* format, ...) {
    if (!known(file) || !format) return -1;
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    // A sizing pass runs on a copy of the arguments, because the list can be walked only once. The
    // real pass then writes into n + 1 bytes, and the terminator is trimmed before writing.
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n < 0) {
        va_end(args);
        return -1;
    }
    std::string text(static_cast<std::size_t>(n) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    va_end(args);
    text.resize(static_cast<std::size_t>(n));
    return file->put(text.data(), text.size()) ? n : -1;
}

std::size_t fread(void* buffer, std::size_t size, std::size_t count, CrtFile* file) {
    if (!known(file) || !buffer || size == 0) return 0;
    auto* out = static_cast<char*>(buffer);
    std::size_t total = size * count, i = 0;
    for (; i < total; ++i) {
        int c = file->get();
        if (c == kEof) break;
        out[i] = static_cast<char>(c);
    }
    // Counts whole elements only: with size 4 and 10 bytes left, all 10 are stored and 2 is
    // returned. Text translation applies here too.
    return i / size;
}

std::size_t fwrite(const void* buffer, std::size_t size, std::size_t count, CrtFile* file) {
    if (!known(file) || !buffer || size == 0) return 0;
    // All or nothing: returns count on success and 0 if the write-through failed. In text mode,
    // more bytes than size * count may go out.
    return file->put(static_cast<const char*>(buffer), size * count) ? count : 0;
}

int fflush(CrtFile* file) {
    if (!known(file)) return kEof;
    return file->flushOut() ? 0 : kEof;
}

int feof(CrtFile* file) { return known(file) && file->eof ? 1 : 0; }
int ferror(CrtFile* file) { return known(file) && file->error ? 1 : 0; }

long ftell(CrtFile* file) {
    if (!known(file)) return -1;
    file->flushOut();
    DWORD pos = SetFilePointer(file->handle, 0, nullptr, FILE_CURRENT);
    if (pos == INVALID_SET_FILE_POINTER) return -1;
    // The handle is past the read-ahead, so unread bytes are subtracted: a handle at 4096 with
    // inPos 100 gives 100. Positions are raw file bytes, not translated characters.
    return static_cast<long>(pos) - static_cast<long>(file->in.size() - file->inPos);
}

int fseek(CrtFile* file, long offset, int origin) {
    if (!known(file) || origin < kSeekSet || origin > kSeekEnd) return -1;
    if (!file->flushOut()) return -1;
    // The handle runs ahead of the reader, so a relative offset is corrected by the unread bytes
    // before the read-ahead is dropped. The origin is then passed on unchanged as the move method.
    if (origin == kSeekCur) offset -= static_cast<long>(file->in.size() - file->inPos);
    file->in.clear();
    file->inPos = 0;
    file->eof = false;
    DWORD r = SetFilePointer(file->handle, static_cast<LONG>(offset), nullptr, static_cast<DWORD>(origin));
    // INVALID_SET_FILE_POINTER can also be a real position, so it counts as failure only when the
    // last error is nonzero.
    return r == INVALID_SET_FILE_POINTER && GetLastError() != 0 ? -1 : 0;
}

}  // namespace win::crt
