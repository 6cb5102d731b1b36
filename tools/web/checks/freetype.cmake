# emscripten 3.1.6
# Results of freetype's configure checks under this emscripten (tools/web/deps.sh --refresh-checks).
set(HAVE_FCNTL_H "1" CACHE INTERNAL "")
set(HAVE_UNISTD_H "1" CACHE INTERNAL "")
