# The code page 932 tables of the text codec (src/platform/cp932.cpp), generated from the
# C library's iconv by a small program built for the machine that builds.  A cross build
# (whose target C library may lack the code page) takes the tables a desktop build wrote:
#   -DVELDRAN_CP932_TABLE=/path/to/desktop/build/gen/cp932_table.inc
set(CP932_TABLE ${GEN_DIR}/cp932_table.inc)
set(VELDRAN_CP932_TABLE "" CACHE FILEPATH "Pre-generated code page 932 tables (for cross builds)")

if(VELDRAN_CP932_TABLE)
  add_custom_command(
    OUTPUT ${CP932_TABLE}
    COMMAND ${CMAKE_COMMAND} -E copy ${VELDRAN_CP932_TABLE} ${CP932_TABLE}
    DEPENDS ${VELDRAN_CP932_TABLE}
    COMMENT "Taking the code page 932 tables from ${VELDRAN_CP932_TABLE}"
    VERBATIM)
elseif(CMAKE_CROSSCOMPILING)
  message(FATAL_ERROR "A cross build needs -DVELDRAN_CP932_TABLE=<a desktop build's gen/cp932_table.inc>")
else()
  add_executable(gen_cp932_table tools/cp932/gen_cp932_table.cpp)
  add_custom_command(
    OUTPUT ${CP932_TABLE}
    COMMAND gen_cp932_table ${CP932_TABLE}
    DEPENDS gen_cp932_table
    COMMENT "Generating the code page 932 tables from iconv"
    VERBATIM)
endif()
