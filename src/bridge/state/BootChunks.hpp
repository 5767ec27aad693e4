// BootChunks: the script text every state runs while it boots.
#pragma once

namespace tarvix::bridge::BootChunks {

// Returns the factory that wraps a bridge function: the wrapper asserts the first result (a false
// or nil flag raises the second result) and returns the results after it.
extern const char* const checkClosure;
// Returns the member-write (object, key, value) and member-read (object, key) functions of type
// tables: walks over the metatable and its raw "__parent" chain.
extern const char* const members;
// Replaces coroutine.resume with one that logs the traceback of a failed resume.
extern const char* const resume;
// Returns the function that dumps locals, varargs and upvalues of the calling stack.
extern const char* const stackDump;
// Sets the JIT's machine-code limits when the JIT is present.
extern const char* const jitOptions;

}  // namespace tarvix::bridge::BootChunks
