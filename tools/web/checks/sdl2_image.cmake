# emscripten 3.1.6
# Results of sdl2_image's configure checks under this emscripten (tools/web/deps.sh --refresh-checks).
