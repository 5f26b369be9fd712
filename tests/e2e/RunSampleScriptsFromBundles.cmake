cmake_minimum_required(VERSION 3.25)
# Runs the sample with its scripts read from a bundle only (600 frames: the update screen checks
# for the SDK's answer once a second): the sample published with
# "scripts": {"mode": "bundle"} and luaBundleMode on. Arguments: MARLIN, SAMPLES, WORK.
file(REMOVE_RECURSE ${WORK})
file(COPY ${SAMPLES}/ DESTINATION ${WORK}/game)
set(manifest ${WORK}/game/publish.json)
file(READ ${manifest} text)
string(JSON text SET "${text}" scripts mode "\"bundle\"")
file(WRITE ${manifest} "${text}")
set(settings ${WORK}/game/settings/gameSetting.txt)
file(READ ${settings} text)
string(REPLACE "\"luaBundleMode\": false" "\"luaBundleMode\": true" text "${text}")
file(WRITE ${settings} "${text}")
execute_process(COMMAND ${MARLIN} publish --content ${WORK}/game --out ${WORK}/package --quiet RESULT_VARIABLE rc
  ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "publishing the scripts as a bundle failed (rc ${rc}):\n${err}")
endif()
if(EXISTS ${WORK}/package/ManagedResources)
  message(FATAL_ERROR "bundle mode wrote loose scripts too")
endif()
execute_process(COMMAND ${MARLIN} run --package ${WORK}/package --data ${WORK}/data --frames 1000 --fast --fps 200
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
string(APPEND out "${err}")
if(NOT rc EQUAL 0 OR NOT out MATCHES "luaBundleMode = True" OR NOT out MATCHES "\\[Game\\] Initialize"
   OR NOT out MATCHES "Submit pressed as player-one")
  message(FATAL_ERROR "scripts from bundles did not start (rc ${rc}):\n${out}")
endif()
