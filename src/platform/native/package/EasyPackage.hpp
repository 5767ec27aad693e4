// EasyPackage: the native library's reads of the application package.
//
// The package is a folder (layout in docs/formats.md): files named by the lower-case hexadecimal
// MD5 of their UTF-8 plain path, the built-in resources and the package index folder "Pkg".
// Every entry may be called from any thread, concurrently.
#pragma once

#include <cstdint>

extern "C" {

// Makes `path` the package folder: 1 when accepted; -1 for a null or empty path, -2 when it is no
// folder. A refused path leaves the earlier package in place.
int32_t Easy_SetAPKPath(const char* path);

// On: files read from the package are kept in memory and served from there again; off: the kept
// files are dropped and every read goes to the folder.
void Easy_SetCacheState(bool isOn);

// The whole file, or null when the package has none (or no package is set). With `isMD5FileName`
// the plain path is looked up under its MD5 name, else `fileName` itself is the name inside the
// package folder; a name that leaves the folder ("..", rooted) finds nothing. The buffer is never
// null for an empty file; `fileSize` receives the byte count (0 with a null result).
uint8_t* Easy_GetPkgFileData(const char* fileName, uint32_t* fileSize, bool isMD5FileName);
void Easy_ReleasePkgFileData(uint8_t* data);
}
