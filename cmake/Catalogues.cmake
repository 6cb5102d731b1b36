# The translation catalogues: every data/po/<code>.po compiled by msgfmt --check into the
# program folder as locale/<code>/LC_MESSAGES/veldran.mo, where the game finds its languages.
find_program(MSGFMT msgfmt REQUIRED)
file(GLOB VELDRAN_CATALOGUES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/po/*.po)
set(VELDRAN_COMPILED_CATALOGUES)
set(VELDRAN_LANGUAGES)
foreach(po ${VELDRAN_CATALOGUES})
  get_filename_component(code ${po} NAME_WE)
  set(mo ${PROGRAM_DIR}/locale/${code}/LC_MESSAGES/veldran.mo)
  add_custom_command(
    OUTPUT ${mo}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROGRAM_DIR}/locale/${code}/LC_MESSAGES
    COMMAND ${MSGFMT} --check -o ${mo} ${po}
    DEPENDS ${po}
    COMMENT "Compiling the catalogue ${code}.po"
    VERBATIM)
  list(APPEND VELDRAN_COMPILED_CATALOGUES ${mo})
  list(APPEND VELDRAN_LANGUAGES ${code})
endforeach()
add_custom_target(catalogues ALL DEPENDS ${VELDRAN_COMPILED_CATALOGUES})
