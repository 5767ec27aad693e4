// EasyCommon: the native library's general entries (MD5 of names, pattern match, clock, memory).
//
// Memory returned by an entry belongs to the library and goes back through its release entry.
// Every entry may be called from any thread, concurrently.
#pragma once

#include <cstdint>

extern "C" {

// Lower-case hexadecimal MD5 of the `strLen` bytes of UTF-8 text at `fileName` (zero bytes
// included), 32 characters and a zero. Null for a null name or a negative length.
char* Easy_MD5String(const char* fileName, int32_t strLen);
void Easy_ReleaseMD5String(char* digest);

// Whether the whole `haystack` matches the pattern `needle`: "*" stands for any run of bytes
// (also none), "?" for exactly one byte, every other byte for itself. False when either is null.
bool Easy_Match(const char* needle, const char* haystack);

// Microseconds of a monotonic clock; only differences of two readings mean anything.
uint64_t Easy_GetRealTime();

// Resident memory of this process and total physical memory of the machine, in KB (0 when the
// system does not say).
int64_t Easy_GetCurrentMemUsage();
int64_t Easy_GetSystemTotalMemeorySize();  // name kept for compatibility with its callers
}
