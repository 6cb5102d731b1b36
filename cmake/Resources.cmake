# Runs every content generator (tools/gen_*.py) and embeds the results into the program.
file(GLOB_RECURSE CONTENT_INPUTS CONFIGURE_DEPENDS
     ${CMAKE_SOURCE_DIR}/data/* ${CMAKE_SOURCE_DIR}/tools/*.py)
list(FILTER CONTENT_INPUTS EXCLUDE REGEX "__pycache__")

option(VELDRAN_LENIENT_CONTENT "Go on building when a content generator fails" OFF)
set(LENIENT_FLAG)
if(VELDRAN_LENIENT_CONTENT)
  set(LENIENT_FLAG --lenient)
endif()

# The bytes come in through .incbin; a target without it (the browser build sets
# VELDRAN_EMBED_IN_SOURCE) gets them as literals in one generated source.
if(VELDRAN_EMBED_IN_SOURCE)
  set(RESOURCE_SOURCES ${GEN_DIR}/resources_embedded.cpp)
  set(EMBED_FLAG --embed c)
else()
  set(RESOURCE_SOURCES ${GEN_DIR}/resources_index.cpp ${GEN_DIR}/resources_data.S)
  set(EMBED_FLAG)
endif()
add_custom_command(
  OUTPUT ${RESOURCE_SOURCES}
  COMMAND ${PYTHON3} ${CMAKE_SOURCE_DIR}/tools/build_content.py
          --root ${CMAKE_SOURCE_DIR} --out ${GEN_DIR} ${LENIENT_FLAG} ${EMBED_FLAG}
  DEPENDS ${CONTENT_INPUTS}
  COMMENT "Generating and embedding game content"
  VERBATIM)
add_custom_target(game_resources DEPENDS ${RESOURCE_SOURCES})
