# Runs a scripted session with --report into a fresh folder and checks what it wrote, then removes it.
#   cmake -DLANHOUSE=<binary> -DSAVE=<save.db> -DSCRIPT=<file.scn> -DDIR=<folder> -P run_report.cmake
file(REMOVE_RECURSE "${DIR}")
foreach(suffix "" "-wal" "-shm")
  file(REMOVE "${SAVE}${suffix}")
endforeach()
execute_process(
  COMMAND "${LANHOUSE}" --headless --save "${SAVE}" --script "${SCRIPT}" --report "${DIR}/nested"
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 600)
message("${out}${err}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "report run: exit status ${status}")
endif()

function(fail what)
  file(REMOVE_RECURSE "${DIR}")
  message(FATAL_ERROR "report: ${what}")
endfunction()

file(STRINGS "${DIR}/nested/economy.csv" rows)
list(LENGTH rows count)
# The header, a row for each whole minute and one for the unfinished third.
if(NOT count EQUAL 4)
  fail("economy.csv has ${count} lines, expected 4:\n${rows}")
endif()
list(GET rows 0 header)
string(REPLACE "," ";" columns "${header}")
# Each row's column values by name: seconds, cash, the sums, the kinds seen, customers and the rest.
set(checks
  "1|seconds=60|cash=1350|income=350|spending=0|income_customers=350|spending_other=0|served=1|ran_off=0|timed_out=0|stations_open=1|task_index=5"
  "2|seconds=120|cash=1250|income=0|spending=100|income_customers=0|spending_other=100|served=0|stations_open=1"
  "3|seconds=150|cash=1250|income=0|spending=0")
foreach(check IN LISTS checks)
  string(REPLACE "|" ";" items "${check}")
  list(POP_FRONT items index)
  list(GET rows ${index} row)
  string(REPLACE "," ";" values "${row}")
  foreach(item IN LISTS items)
    string(REPLACE "=" ";" pair "${item}")
    list(GET pair 0 name)
    list(GET pair 1 want)
    list(FIND columns "${name}" at)
    if(at EQUAL -1)
      fail("no column ${name} in ${header}")
    endif()
    list(GET values ${at} got)
    if(NOT got STREQUAL want)
      fail("row ${index} ${name} is '${got}', expected '${want}' (${row})")
    endif()
  endforeach()
endforeach()

foreach(plot cash flow customers)
  file(READ "${DIR}/nested/${plot}.svg" svg LIMIT 4096)
  if(NOT svg MATCHES "<svg")
    fail("${plot}.svg is not an SVG drawing")
  endif()
endforeach()
file(READ "${DIR}/nested/summary.md" summary)
foreach(want "(cash.svg)" "(flow.svg)" "(customers.svg)" "(economy.csv)" "1 served" "| customers | 350 | 0 |" "| PC1 | 350 |")
  string(FIND "${summary}" "${want}" at)
  if(at EQUAL -1)
    fail("summary.md lacks \"${want}\":\n${summary}")
  endif()
endforeach()

# A folder that can't be made (a file stands in its way) is an error, exit 2, and touches nothing.
file(WRITE "${DIR}/blocker" "")
execute_process(
  COMMAND "${LANHOUSE}" --headless --save "${SAVE}" --seconds 1 --report "${DIR}/blocker/report"
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 600)
if(NOT status EQUAL 2 OR NOT err MATCHES "cannot make report folder")
  fail("an unwritable folder gave status ${status}: ${err}")
endif()
file(REMOVE_RECURSE "${DIR}")
foreach(suffix "" "-wal" "-shm")
  file(REMOVE "${SAVE}${suffix}")
endforeach()
