# `marlin verify` on a data directory built from the sample package: current (status 0), then
# with a digest record that misleads whoever trusts it (plain verify trusts it, --full does
# not), then with a changed, an extra and a missing file (status 1, each named with its action),
# then with a list that cannot be read (status 2). Arguments: MARLIN, PACKAGE, WORK.
set(list ${PACKAGE}/Android/files.bundle)
file(REMOVE_RECURSE ${WORK})
file(COPY ${PACKAGE}/Android/ DESTINATION ${WORK}/data)
file(REMOVE_RECURSE ${WORK}/data/Resources)

function(verify expected_rc)
  execute_process(COMMAND ${MARLIN} verify --data ${WORK}/data --list ${ARGN}
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL expected_rc)
    message(FATAL_ERROR "marlin verify gave ${rc}, expected ${expected_rc}:\n${out}\n${err}")
  endif()
  set(out "${out}${err}" PARENT_SCOPE)
endfunction()

verify(0 ${list})
if(NOT out MATCHES "replaced: 0, downloaded: 0 \\(0 bytes\\), deleted: 0")
  message(FATAL_ERROR "a current directory was not reported as current:\n${out}")
endif()

# Every stamp right, every digest wrong.
execute_process(COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/write_digest_record.py ${WORK}/data 0123456789ABCDEF
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "could not write the digest record")
endif()
verify(1 ${list})
if(NOT out MATCHES "replace +initresconfig.bundle" OR NOT out MATCHES "kept: 0,")
  message(FATAL_ERROR "plain verify did not take the digests of the record:\n${out}")
endif()
execute_process(COMMAND ${MARLIN} verify --full --data ${WORK}/data --list ${list}
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT out MATCHES "replaced: 0, downloaded: 0 \\(0 bytes\\), deleted: 0")
  message(FATAL_ERROR "verify --full did not read every file (status ${rc}):\n${out}\n${err}")
endif()
file(REMOVE ${WORK}/data/digests.cache)

file(WRITE ${WORK}/data/initresconfig.bundle "damaged")
file(WRITE ${WORK}/data/stray.bundle "not listed")
file(REMOVE ${WORK}/data/lzma/resconfigs.bundle)
verify(1 ${list})
foreach(line "replace +initresconfig.bundle" "delete +stray.bundle" "download +lzma/resconfigs.bundle"
             "replaced: 1, downloaded: 1")
  if(NOT out MATCHES "${line}")
    message(FATAL_ERROR "missing \"${line}\" in:\n${out}")
  endif()
endforeach()

file(WRITE ${WORK}/broken.bundle "not a file list")
verify(2 ${WORK}/broken.bundle)
