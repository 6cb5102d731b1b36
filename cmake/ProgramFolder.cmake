# Writes the program folder: music pieces, the two CSV tables and the converted data files.
add_custom_target(program_folder ALL
  COMMAND ${PYTHON3} ${CMAKE_SOURCE_DIR}/tools/install_program_folder.py
          --gen ${GEN_DIR} --dest ${PROGRAM_DIR} --tool $<TARGET_FILE:veldran-tool>
  DEPENDS veldran-tool game_resources
  COMMENT "Writing the program folder"
  VERBATIM)
