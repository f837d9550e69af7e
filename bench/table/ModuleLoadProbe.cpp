// A stand-in for the real-domain module in the start-up limit: nothing of its own, linked to
// the libraries the module links, so that loading it maps and binds what loading the module
// does.
extern "C" __attribute__((visibility("default"))) int dirwarden_bench_module_stand_in() {
    return 0;
}
