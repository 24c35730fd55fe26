# cmake -DMAN=... -DPROGRAM=... -DPAGE=... -P ManPageCheck.cmake
# The manual page renders with man -l without a warning, and names every option
# (-x, --long-name) that PROGRAM --help lists.
execute_process(COMMAND "${MAN}" -l --warnings -E ascii "${PAGE}"
                RESULT_VARIABLE result OUTPUT_VARIABLE rendered ERROR_VARIABLE warnings)
if(NOT result EQUAL 0 OR NOT warnings STREQUAL "" OR rendered STREQUAL "")
  message(FATAL_ERROR "man -l ${PAGE} failed (${result}): ${warnings}")
endif()

execute_process(COMMAND "${PROGRAM}" --help RESULT_VARIABLE result OUTPUT_VARIABLE help)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --help failed (${result})")
endif()
string(REGEX REPLACE "[][,;]" " " help "${help}")  # [--option] and "-h, --help" as plain words
string(REGEX MATCHALL "(^|[ \t\n])--?[a-z][a-z0-9-]*" found "${help}")
set(options "")
foreach(match IN LISTS found)
  string(STRIP "${match}" option)
  list(APPEND options "${option}")
endforeach()
list(REMOVE_DUPLICATES options)
list(LENGTH options count)
if(count LESS 3)
  message(FATAL_ERROR "found only '${options}' in ${PROGRAM} --help")
endif()

# In the page's source a hyphen is written \-, and a name may sit in a font change.
file(READ "${PAGE}" source)
string(REPLACE "\\-" "-" source "${source}")
string(REGEX REPLACE "\\\\f[BIRP]" "" source "${source}")
set(missing "")
foreach(option IN LISTS options)
  string(REGEX MATCH "(^|[^a-z0-9-])${option}([^a-z0-9-]|$)" named "${source}")
  if(named STREQUAL "")
    list(APPEND missing "${option}")
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "${PAGE} does not name these options of ${PROGRAM} --help: ${missing}")
endif()
message(STATUS "${PAGE}: all ${count} options named")
