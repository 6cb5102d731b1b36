# Writes the program folder: music pieces, the two CSV tables and the converted data files.
# It runs only when the content or the tool has changed: the tool rewrites Teki.dat and
# Waza.dat each time, and the stamp marks the copies of the pieces and tables as done.
set(PROGRAM_FOLDER_STAMP ${GEN_DIR}/program_folder.stamp)
add_custom_command(
  OUTPUT ${PROGRAM_FOLDER_STAMP} ${PROGRAM_DIR}/Teki.dat ${PROGRAM_DIR}/Waza.dat
  COMMAND ${PYTHON3} ${CMAKE_SOURCE_DIR}/tools/install_program_folder.py
          --gen ${GEN_DIR} --dest ${PROGRAM_DIR} --tool $<TARGET_FILE:veldran-tool>
  COMMAND ${CMAKE_COMMAND} -E touch ${PROGRAM_FOLDER_STAMP}
  DEPENDS veldran-tool ${RESOURCE_SOURCES} ${CMAKE_SOURCE_DIR}/tools/install_program_folder.py
  COMMENT "Writing the program folder"
  VERBATIM)
add_custom_target(program_folder ALL DEPENDS ${PROGRAM_FOLDER_STAMP})
add_dependencies(program_folder game_resources)
