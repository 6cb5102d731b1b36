# The browser version's program folder, made by the desktop build because only it has the
# tools: the ten pieces' recordings (cmake/Recordings.cmake), IPAGothic cut to the characters
# of code page 932, and the data files.
# Not part of `all`: ./web.sh builds it (cmake --build build --target web_assets).
set(WEB_ASSETS_DIR ${CMAKE_BINARY_DIR}/web-assets)
add_custom_target(web_assets
  COMMAND ${PYTHON3} ${CMAKE_SOURCE_DIR}/tools/web/make_assets.py
          --program-dir ${PROGRAM_DIR} --cp932-table ${CP932_TABLE} --out ${WEB_ASSETS_DIR}
  DEPENDS recordings program_folder catalogues ${CP932_TABLE}
  COMMENT "Writing the browser version's program folder"
  VERBATIM)
