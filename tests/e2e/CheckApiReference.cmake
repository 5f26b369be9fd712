# docs/api.md is what `marlin api --markdown` prints; fails with the renewal command when stale.
execute_process(COMMAND ${MARLIN} api --markdown OUTPUT_VARIABLE made RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "marlin api --markdown failed (${status}): ${errors}")
endif()
file(READ ${EXPECTED} stored)
if(NOT made STREQUAL stored)
  message(FATAL_ERROR "docs/api.md is stale: renew it with `marlin api --markdown > docs/api.md`")
endif()
