# The browser version's site: build-web/site/ holds the page (index.html, its scripts and
# style, its manifest and icons), veldran.js, veldran.wasm and veldran.data (the program folder,
# packaged, without the music), the music recordings in music/, and the list of every file
# (files.js) that the service worker (sw.js) keeps.  Any static web host can serve the folder as
# it is, at its root or below.
set(VELDRAN_SITE "${CMAKE_SOURCE_DIR}/build-web/site" CACHE PATH "Where the page is written")
set(VELDRAN_WEB_ASSETS "${CMAKE_SOURCE_DIR}/build/web-assets" CACHE PATH
    "The browser's program folder, made by the desktop build (cmake --build build --target web_assets)")
if(NOT EXISTS ${VELDRAN_WEB_ASSETS}/Teki.dat OR NOT EXISTS ${VELDRAN_WEB_ASSETS}/ipag.ttf)
  message(FATAL_ERROR "${VELDRAN_WEB_ASSETS} is incomplete: build the desktop's web_assets target first (./web.sh does)")
endif()
file(GLOB WEB_ASSET_FILES CONFIGURE_DEPENDS ${VELDRAN_WEB_ASSETS}/*)
set(PAGE_DIR ${CMAKE_SOURCE_DIR}/src/platform/web/page)

# The page plays the game only: the autoplayer and the conversion tool stay out of it.
set_target_properties(veldran_autoplay veldran_tool PROPERTIES EXCLUDE_FROM_ALL TRUE)

add_executable(veldran-web src/app/web_main.cpp)
target_link_libraries(veldran-web PRIVATE veldran_shell veldran_runner veldran_host_options)
set_target_properties(veldran-web PROPERTIES OUTPUT_NAME veldran SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${VELDRAN_SITE})
# The waits suspend the program and hand the page back to the browser (ASYNCIFY); these
# page functions suspend it too.
set(WEB_ASYNC_IMPORTS "veldran_sleep,veldran_commit_storage")
target_link_options(veldran-web PRIVATE
  -sASYNCIFY -sASYNCIFY_IMPORTS=[${WEB_ASYNC_IMPORTS}] -sASYNCIFY_STACK_SIZE=65536
  -sUSE_SDL=0 -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432 -sEXIT_RUNTIME=0
  -sFORCE_FILESYSTEM=1 -lidbfs.js
  "-sEXPORTED_FUNCTIONS=[_main,_veldran_read,_veldran_write,_veldran_call,_malloc,_free]"
  "-sEXPORTED_RUNTIME_METHODS=[UTF8ToString,stringToUTF8,lengthBytesUTF8,FS]"
  # SDL's audio needs two functions of the runtime that this emscripten leaves out otherwise
  # (listed in a file: their names start with a dollar sign, which the shell would eat).
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/src/platform/web/runtime_functions.txt
  --pre-js ${CMAKE_SOURCE_DIR}/src/platform/web/pre.js
  # The music comes apart, after the start (the title needs none of it).
  --preload-file ${VELDRAN_WEB_ASSETS}@/veldran --exclude-file "*.ogg")
set_property(TARGET veldran-web APPEND PROPERTY LINK_DEPENDS
  ${CMAKE_SOURCE_DIR}/src/platform/web/pre.js ${WEB_ASSET_FILES})

# The page around the program, its own texts in every catalogue's language (texts.js), its
# icons and its music, the list of the site's files and the service worker
# (tools/web/make_site.py), once the program is linked.
file(GLOB PAGE_FILES CONFIGURE_DEPENDS ${PAGE_DIR}/*)
file(GLOB PAGE_CATALOGUES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/po/*.po)
add_custom_command(
  OUTPUT ${VELDRAN_SITE}/texts.js
  COMMAND ${PYTHON3} ${CMAKE_SOURCE_DIR}/tools/web/page_texts.py ${VELDRAN_SITE}/texts.js ${PAGE_CATALOGUES}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/web/page_texts.py ${PAGE_CATALOGUES}
  COMMENT "Writing the page's texts"
  VERBATIM)
add_custom_target(web_page ALL
  COMMAND ${PYTHON3} ${CMAKE_SOURCE_DIR}/tools/web/make_site.py --site ${VELDRAN_SITE} --page ${PAGE_DIR}
          --worker ${CMAKE_SOURCE_DIR}/src/platform/web/service_worker.js --assets ${VELDRAN_WEB_ASSETS}
          --icons ${GEN_DIR}/icons
  DEPENDS ${PAGE_FILES} ${VELDRAN_SITE}/texts.js ${CMAKE_SOURCE_DIR}/src/platform/web/service_worker.js
          ${CMAKE_SOURCE_DIR}/tools/web/make_site.py
  COMMENT "Writing the site around the program into ${VELDRAN_SITE}"
  VERBATIM)
add_dependencies(web_page veldran-web game_resources)
