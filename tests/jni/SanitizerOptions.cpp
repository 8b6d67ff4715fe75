// Settings the sanitizers read at start-up, so the test runs the same under CTest and by hand.
// Without sanitizers nothing calls these.

// The JVM catches SIGSEGV on purpose (implicit null checks, safepoint polls), so that signal
// must stay its own.
extern "C" const char* __asan_default_options() {
    return "handle_segv=0:allow_user_segv_handler=1";
}

// The JVM keeps some of its own allocations for the life of the process; ours are still checked.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libjvm.so\n";
}

extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}
