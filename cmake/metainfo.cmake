# Writes the AppStream metadata from its template: the releases from
# CHANGELOG.md, and the screenshots when SCREENSHOT_URL, the web address
# under which the pictures of docs/ are published, is not empty (AppStream
# takes only web addresses for them, never a path on the machine).
#   quorvin_write_metainfo(<template> <output> <changelog> <screenshot url>)
# Also as a script: cmake -DTEMPLATE= -DOUTPUT= -DCHANGELOG= -DSCREENSHOT_URL= -P metainfo.cmake
include(${CMAKE_CURRENT_LIST_DIR}/changelog.cmake)

function(quorvin_write_metainfo template output changelog url)
  quorvin_read_changelog(${changelog} log)
  set(QUORVIN_METAINFO_RELEASES "")
  foreach(version IN LISTS log_VERSIONS)
    string(APPEND QUORVIN_METAINFO_RELEASES
           "    <release version=\"${version}\" date=\"${log_${version}_DATE}\"/>\n")
  endforeach()
  string(REGEX REPLACE "\n$" "" QUORVIN_METAINFO_RELEASES "${QUORVIN_METAINFO_RELEASES}")
  set(QUORVIN_METAINFO_SCREENSHOTS "  <!-- Screenshots need the web address of the pictures. -->")
  if(url)
    string(REGEX REPLACE "/+$" "" url "${url}")
    set(shots "  <screenshots>\n")
    foreach(pair "screenshot|The main window with a short calculation|短い計算を表示したメインウィンドウ"
                 "tape|The tape with a calculation file opened|計算ファイルを開いたテープ"
                 "datacenter|The data center totalling rows across files|ファイルをまたいで行を合計するデータセンター"
                 "printpreview|The print preview|印刷プレビュー")
      string(REPLACE "|" ";" pair "${pair}")
      list(GET pair 0 picture)
      list(GET pair 1 caption)
      list(GET pair 2 caption_ja)
      if(picture STREQUAL "screenshot")
        string(APPEND shots "    <screenshot type=\"default\">\n")
      else()
        string(APPEND shots "    <screenshot>\n")
      endif()
      string(APPEND shots "      <caption>${caption}</caption>\n"
                          "      <caption xml:lang=\"ja\">${caption_ja}</caption>\n"
                          "      <image>${url}/${picture}.png</image>\n"
                          "    </screenshot>\n")
    endforeach()
    string(APPEND shots "  </screenshots>")
    set(QUORVIN_METAINFO_SCREENSHOTS "${shots}")
  endif()
  configure_file(${template} ${output} @ONLY)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  quorvin_write_metainfo(${TEMPLATE} ${OUTPUT} ${CHANGELOG} "${SCREENSHOT_URL}")
endif()
