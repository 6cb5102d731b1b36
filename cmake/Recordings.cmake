# Recordings of the game's pieces in the program folder (bgmN.ogg beside bgmN.mid): the
# renderer plays each piece through the synthesiser once, at build time, and the window plays
# the recording instead of synthesising it (platform/media/media_recording.h); the browser
# version takes them as they are.  The renderer is built from the few sources it needs, so it
# is linked again (and the pieces rendered again) only when the synthesiser's code changes.
add_executable(veldran-render-music tools/render_music.cpp src/platform/media/media_fluid.cpp
               src/platform/media/midi_file.cpp src/platform/media/media_recording.cpp)
target_include_directories(veldran-render-music PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(veldran-render-music PRIVATE PkgConfig::SDL2 PkgConfig::VORBIS)
target_compile_options(veldran-render-music PRIVATE ${VELDRAN_WARNINGS})

set(RECORDINGS_STAMP ${GEN_DIR}/recordings.stamp)
add_custom_command(
  OUTPUT ${RECORDINGS_STAMP}
  COMMAND ${PYTHON3} ${CMAKE_SOURCE_DIR}/tools/make_recordings.py --program-dir ${PROGRAM_DIR}
          --renderer $<TARGET_FILE:veldran-render-music> --stamps ${GEN_DIR}/recordings
  COMMAND ${CMAKE_COMMAND} -E touch ${RECORDINGS_STAMP}
  DEPENDS veldran-render-music ${PROGRAM_FOLDER_STAMP} ${CMAKE_SOURCE_DIR}/tools/make_recordings.py
  COMMENT "Recording the music pieces"
  VERBATIM)
add_custom_target(recordings ALL DEPENDS ${RECORDINGS_STAMP})
add_dependencies(recordings program_folder)
