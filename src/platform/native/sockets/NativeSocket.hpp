// NativeSocket: the native extension library's socket entries, plain TCP over POSIX sockets.
//
// A handle is the address of a socket record (never 0 or -1). Connect blocks for at most
// connectTimeoutMs per resolved address; receive and send are non-blocking once switched.
#pragma once

#include <cstdint>

extern "C" {

using SOCK_Handle = intptr_t;

inline constexpr SOCK_Handle SOCK_INVALID = -1;
inline constexpr int SOCK_ERROR = -1;
inline constexpr int SOCK_ERROR_AGAIN = -2;

SOCK_Handle SOCK_Create();
// 0 connected, SOCK_ERROR otherwise; a handle that was connected is closed first.
int SOCK_Connect(SOCK_Handle handle, const char* host, int port);
void SOCK_SetNonBlocking(SOCK_Handle handle, bool nonBlocking);
int SOCK_GetConnected(SOCK_Handle handle);
// > 0 bytes, 0 the peer closed, SOCK_ERROR_AGAIN nothing now, SOCK_ERROR an error.
int SOCK_Receive(SOCK_Handle handle, uint8_t* buffer, int offset, int length, int flags);
// > 0 bytes accepted, SOCK_ERROR_AGAIN try later, SOCK_ERROR an error (a closed peer included).
int SOCK_Send(SOCK_Handle handle, const uint8_t* buffer, int offset, int length, int flags);
void SOCK_Close(SOCK_Handle handle);
void SOCK_Free(SOCK_Handle handle);
}

namespace tarvix::native {

inline constexpr int connectTimeoutMs = 10000;

}  // namespace tarvix::native
