# emscripten 3.1.6
# Results of sdl2_ttf's configure checks under this emscripten (tools/web/deps.sh --refresh-checks).
set(LIBC_IS_GLIBC "" CACHE INTERNAL "")
