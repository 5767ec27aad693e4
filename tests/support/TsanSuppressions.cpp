// Thread-sanitizer suppressions shared by every test binary.
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
// The loopback servers run in the system's cpp-httplib, which is not built with the thread
// sanitizer: its inner accesses cannot be seen paired and are not ours to check.
extern "C" const char* __tsan_default_suppressions() { return "race:libcpp-httplib.so\n"; }
#endif
#endif
