# Records a scripted session, replays it twice and checks that all three end with the same hashes; a
# recording with an input taken out ends elsewhere; broken recordings and clashing options are refused.
#   cmake -DLANHOUSE=<binary> -DSCRIPT=<file.scn> -DDIR=<folder> -P run_replay.cmake
file(REMOVE_RECURSE "${DIR}")
file(MAKE_DIRECTORY "${DIR}")
set(rec "${DIR}/session.rec")

function(fail what)
  file(REMOVE_RECURSE "${DIR}")
  message(FATAL_ERROR "replay: ${what}")
endfunction()

# Runs lanhouse with the arguments; sets `status`, `hash` (the "state hash:" line's rest) and `err`.
function(run)
  execute_process(COMMAND "${LANHOUSE}" ${ARGN}
    RESULT_VARIABLE s OUTPUT_VARIABLE o ERROR_VARIABLE e TIMEOUT 600)
  set(h "")
  if(o MATCHES "state hash: ([^\n]*)")
    set(h "${CMAKE_MATCH_1}")
  endif()
  set(status "${s}" PARENT_SCOPE)
  set(hash "${h}" PARENT_SCOPE)
  set(err "${e}" PARENT_SCOPE)
endfunction()

run(--headless --save "${DIR}/save.db" --script "${SCRIPT}" --record "${rec}")
if(NOT status EQUAL 0 OR hash STREQUAL "")
  fail("recording run: status ${status}, hash '${hash}': ${err}")
endif()
set(recorded "${hash}")
foreach(pass 1 2)
  run(--replay "${rec}")
  if(NOT status EQUAL 0 OR NOT hash STREQUAL recorded)
    fail("replay ${pass}: status ${status}, hash '${hash}', recorded '${recorded}': ${err}")
  endif()
endforeach()

# Without the station's Apply press the cafe never opens to customers: another end.
file(STRINGS "${rec}" lines)
set(cut "")
foreach(line IN LISTS lines)
  if(NOT line MATCHES "press \"HUD/PcEdit/Apply\"")
    string(APPEND cut "${line}\n")
  endif()
endforeach()
file(WRITE "${DIR}/cut.rec" "${cut}")
run(--replay "${DIR}/cut.rec")
if(NOT status EQUAL 0 OR hash STREQUAL "" OR hash STREQUAL recorded)
  fail("a recording without its Apply press ended with status ${status}, hash '${hash}'")
endif()

# Refused, exit 2, with what was wrong.
list(LENGTH lines count)
math(EXPR last "${count} - 1")
list(REMOVE_AT lines ${last})
list(JOIN lines "\n" truncated)
file(WRITE "${DIR}/truncated.rec" "${truncated}\n")
file(READ "${rec}" whole)
string(REPLACE "lanhouse-replay 1" "lanhouse-replay 2" newer "${whole}")
file(WRITE "${DIR}/newer.rec" "${newer}")
string(REPLACE "\nstart\n" "\nstart\n12 jump high\n" malformed "${whole}")
file(WRITE "${DIR}/malformed.rec" "${malformed}")
file(WRITE "${DIR}/quoted.rec" "lanhouse-replay 1\nseed 1\nclock 0\nscene \"GamePlay\nstart\nend 1\n")
file(WRITE "${DIR}/calls.scn" "load GamePlay\ncall :CashManager AddCash 100 false\n")
# Each case: a name, the arguments (comma-separated) and what the error must say.
set(cases
  "truncated|--replay,${DIR}/truncated.rec|truncated.rec: line ${count}: cut short: no end line"
  "newer|--replay,${DIR}/newer.rec|line 1: version 2 is newer than this game reads \\(1\\)"
  "malformed|--replay,${DIR}/malformed.rec|malformed.rec: line [0-9]+: unknown event `jump`"
  "unclosed quote|--replay,${DIR}/quoted.rec|line 4: a quoted text is not closed"
  "missing|--replay,${DIR}/none.rec|none.rec: cannot read it"
  "with a seed|--replay,${rec},--seed,3|--replay takes none of"
  "a test control recorded|--headless,--save,${DIR}/save2.db,--script,${DIR}/calls.scn,--record,${DIR}/calls.rec|line 2: 'call' can't be recorded after the scene is loaded")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 name)
  list(GET parts 1 args)
  list(GET parts 2 want)
  string(REPLACE "," ";" args "${args}")
  run(${args})
  if(NOT status EQUAL 2 OR NOT err MATCHES "${want}")
    fail("${name}: status ${status}, expected 2 and \"${want}\" in: ${err}")
  endif()
endforeach()
file(REMOVE_RECURSE "${DIR}")
