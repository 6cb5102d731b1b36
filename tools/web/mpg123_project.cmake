# Read after mpg123's project(): its CMake build (1.31) calls check_type_size without including
# the module that defines it when large-file support needs no extra flags, as under emscripten.
include(CheckTypeSize)
