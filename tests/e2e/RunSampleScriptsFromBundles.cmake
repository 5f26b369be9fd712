# Runs the sample with its scripts read from the bundles only: a copy of the package without
# the loose scripts and with luaBundleMode on. Arguments: MARLIN, PACKAGE, WORK.
file(REMOVE_RECURSE ${WORK})
file(COPY ${PACKAGE}/ DESTINATION ${WORK}/package)
file(REMOVE_RECURSE ${WORK}/package/ManagedResources)
set(settings ${WORK}/package/Android/Resources/gameSetting.txt)
file(READ ${settings} text)
string(REPLACE "\"luaBundleMode\": false" "\"luaBundleMode\": true" text "${text}")
file(WRITE ${settings} "${text}")
execute_process(COMMAND ${MARLIN} run --package ${WORK}/package --data ${WORK}/data --frames 300 --fps 200
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
string(APPEND out "${err}")
if(NOT rc EQUAL 0 OR NOT out MATCHES "luaBundleMode = True" OR NOT out MATCHES "\\[Game\\] Initialize"
   OR NOT out MATCHES "Submit pressed as player-one")
  message(FATAL_ERROR "scripts from bundles did not start (rc ${rc}):\n${out}\n${err}")
endif()
