// Linked into the test programs that draw. Mesa's software rasteriser compiles shaders with LLVM, which
// frees some buffers with a deallocator that does not match their allocation and leaks from drivers it
// unloads again; neither is ours, so the address sanitizer's checks for both are off in these programs.
// ASAN_OPTIONS in the environment still overrides this.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0:alloc_dealloc_mismatch=0";
}
