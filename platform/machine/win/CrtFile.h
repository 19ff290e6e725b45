#pragma once
// The C run-time's stream calls over the machine's files: the same path
// rules, drives, attributes and sharing as CreateFileA. Text mode (the
// default, or "t") reads a carriage return and line feed as one line feed
// and stops at Ctrl-Z; it writes every line feed as carriage return and line
// feed. Binary mode ("b") passes bytes unchanged. Streams are owned by the
// run-time: fclose frees them.

#include <cstddef>

namespace win::crt {

struct CrtFile;

inline constexpr int kEof = -1;
inline constexpr int kSeekSet = 0;
inline constexpr int kSeekCur = 1;
inline constexpr int kSeekEnd = 2;

// mode: "r", "w" or "a", optionally with "+" and "t" or "b". Null on failure
// (the Windows last error tells why).
CrtFile* fopen(const char* path, const char* mode);
int fclose(CrtFile* file);
// Reads up to n-1 characters, through the first line feed; null at the end.
char* fgets(char* buffer, int n, CrtFile* file);
int fgetc(CrtFile* file);
int fputs(const char* text, CrtFile* file);
int fputc(int c, CrtFile* file);
int fprintf(CrtFile* file, const char* format, ...) __attribute__((format(printf, 2, 3)));
std::size_t fread(void* buffer, std::size_t size, std::size_t count, CrtFile* file);
std::size_t fwrite(const void* buffer, std::size_t size, std::size_t count, CrtFile* file);
int fflush(CrtFile* file);
int feof(CrtFile* file);
int ferror(CrtFile* file);
long ftell(CrtFile* file);
int fseek(CrtFile* file, long offset, int origin);

}  // namespace win::crt
