# Copies the emulator's files into OUT: from SOURCE/node_modules when scripts/setup installed them
# there, otherwise from a clean install of the lock file in WORK. Source maps are left out.
set(package ${SOURCE}/node_modules/@ruffle-rs/ruffle)
if(NOT EXISTS ${package}/ruffle.js)
  find_program(NPM npm)
  if(NOT NPM)
    message(FATAL_ERROR "npm is missing: run scripts/setup, which installs it and the SWF emulator")
  endif()
  file(MAKE_DIRECTORY ${WORK})
  file(COPY ${SOURCE}/package.json ${SOURCE}/package-lock.json DESTINATION ${WORK})
  execute_process(COMMAND ${NPM} ci --ignore-scripts --no-audit --no-fund WORKING_DIRECTORY ${WORK}
                  RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "npm ci of the SWF emulator failed")
  endif()
  set(package ${WORK}/node_modules/@ruffle-rs/ruffle)
endif()
file(REMOVE_RECURSE ${OUT})
file(COPY ${package}/ DESTINATION ${OUT} PATTERN "*.map" EXCLUDE)
