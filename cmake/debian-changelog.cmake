# Writes the Debian package's changelog.Debian.gz from CHANGELOG.md:
#   cmake -DCHANGELOG=CHANGELOG.md -DPACKAGE=quorvin -DMAINTAINER="Name <mail>"
#         -DVERSION=x.y.z [-DREVISION=n] -DOUTPUT=changelog.Debian.gz -P debian-changelog.cmake
# Each entry is for the package version VERSION-REVISION (plain VERSION
# without REVISION). The newest entry must be VERSION, so that the package never ships a
# changelog that stops a version short. Compressed without a name or time
# stamp (gzip -n), so the same text gives the same bytes.
include(${CMAKE_CURRENT_LIST_DIR}/changelog.cmake)
quorvin_read_changelog(${CHANGELOG} log)
list(GET log_VERSIONS 0 newest)
if(NOT newest STREQUAL VERSION)
  message(FATAL_ERROR "${CHANGELOG}: the newest entry is ${newest}, the project's version is ${VERSION}")
endif()
set(suffix "")
if(DEFINED REVISION AND NOT REVISION STREQUAL "")
  set(suffix "-${REVISION}")
endif()
set(text "")
foreach(version IN LISTS log_VERSIONS)
  if(NOT log_${version}_ITEMS)
    message(FATAL_ERROR "${CHANGELOG}: ${version} lists no change")
  endif()
  string(APPEND text "${PACKAGE} (${version}${suffix}) unstable; urgency=medium\n\n")
  foreach(item IN LISTS log_${version}_ITEMS)
    quorvin_wrap("${item}" "  * " "    " text)
  endforeach()
  # Debian wants the RFC 5322 date with its weekday, which CMake cannot name.
  execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C
                          date -u -R -d "${log_${version}_DATE} 00:00:00 UTC"
                  OUTPUT_VARIABLE date OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  string(APPEND text "\n -- ${MAINTAINER}  ${date}\n\n")
endforeach()
string(REGEX REPLACE "\n\n$" "\n" text "${text}")
get_filename_component(plain ${OUTPUT} NAME_WLE)
get_filename_component(dir ${OUTPUT} DIRECTORY)
file(WRITE ${dir}/${plain} "${text}")
execute_process(COMMAND gzip -9 -n -f ${dir}/${plain} COMMAND_ERROR_IS_FATAL ANY)
