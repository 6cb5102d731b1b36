# The browser version's build (emcmake, from ./web.sh): the libraries that tools/web/deps.sh
# built from Debian's sources, the platform files of the browser instead of the desktop's,
# and the resources embedded in a source (WebAssembly has no .incbin).
set(VELDRAN_DEPS "${CMAKE_SOURCE_DIR}/build-web/deps" CACHE PATH "The browser's libraries (tools/web/deps.sh)")
foreach(lib SDL2_mixer SDL2_image SDL2_ttf freetype mpg123 SDL2)
  if(NOT EXISTS ${VELDRAN_DEPS}/lib/lib${lib}.a)
    message(FATAL_ERROR "${VELDRAN_DEPS}/lib/lib${lib}.a is missing: run tools/web/deps.sh (./web.sh does)")
  endif()
endforeach()
add_library(veldran_web_libraries INTERFACE)
target_include_directories(veldran_web_libraries SYSTEM INTERFACE ${VELDRAN_DEPS}/include/SDL2 ${VELDRAN_DEPS}/include)
target_link_libraries(veldran_web_libraries INTERFACE
  ${VELDRAN_DEPS}/lib/libSDL2_mixer.a ${VELDRAN_DEPS}/lib/libSDL2_image.a ${VELDRAN_DEPS}/lib/libSDL2_ttf.a
  ${VELDRAN_DEPS}/lib/libfreetype.a ${VELDRAN_DEPS}/lib/libmpg123.a ${VELDRAN_DEPS}/lib/libSDL2.a)
set(VELDRAN_PLATFORM_LIBRARIES veldran_web_libraries)

# The desktop's own: fontconfig, FluidSynth and its worker thread, the window, screenshots.
set(VELDRAN_OTHER_PLATFORM
    "/src/platform/(native/|sdl/sdl_host\\.cpp|sdl/sdl_display\\.cpp|sdl/sdl_present\\.cpp|sdl/sdl_screenshot\\.cpp|sdl/sdl_whole_screen\\.cpp|media/media_sdl\\.cpp|media/media_fluid\\.cpp|media/media_recording\\.cpp)")
set(VELDRAN_EMBED_IN_SOURCE ON)

# The page's JavaScript inside the sources (EM_ASM) names its arguments $0, $1, ...
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-dollar-in-identifier-extension>)

# C++ exceptions end the program (Program_End) and report bad state paths: they must be caught.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
