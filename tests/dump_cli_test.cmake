# Runs the real tarvik-dump binary: exit codes, messages, JSON on the sample.
# Called with -DDUMP= -DMAKE_SAMPLE= -DEMULATOR= -DWORK= -DCOMMITTED_SAMPLE=.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(sample ${WORK}/sample.rpl)

function(run out_status out_stdout out_stderr)
  execute_process(COMMAND ${EMULATOR} ${ARGN}
    RESULT_VARIABLE status OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr
    TIMEOUT 60)
  set(${out_status} ${status} PARENT_SCOPE)
  set(${out_stdout} "${stdout}" PARENT_SCOPE)
  set(${out_stderr} "${stderr}" PARENT_SCOPE)
endfunction()

# expect(MESSAGE CONDITION...): fails the test with MESSAGE unless CONDITION.
function(expect message)
  if(NOT (${ARGN}))
    message(FATAL_ERROR "${message}")
  endif()
endfunction()

run(status out err ${MAKE_SAMPLE} ${sample})
expect("make-sample failed: ${err}" status EQUAL 0)
# The bundled sample is exactly what the generator writes.
file(SHA256 ${sample} generated)
file(SHA256 ${COMMITTED_SAMPLE} committed)
expect("samples/schwarzwald.rpl differs from make-sample's output" generated STREQUAL committed)

run(status out err ${DUMP})
expect("no arguments: exit ${status}, want 2" status EQUAL 2)
string(FIND "${err}" "Usage: tarvik-dump" at)
expect("no arguments: no usage text on stderr: ${err}" NOT at EQUAL -1)

run(status out err ${DUMP} nothere.rpl)
expect("missing file: exit ${status}, want 1" status EQUAL 1)
string(FIND "${err}" "tarvik-dump: cannot open 'nothere.rpl': No such file or directory" at)
expect("missing file: message was: ${err}" NOT at EQUAL -1)

run(status out err ${DUMP} --json ${sample})
expect("--json on the sample: exit ${status}: ${err}" status EQUAL 0)
string(JSON track GET "${out}" 0 track)
expect("--json: track is '${track}'" track STREQUAL "Schwarzwald")
string(JSON name GET "${out}" 0 records 7 name)
expect("--json: record 8 name is '${name}'" name STREQUAL "P. Novak")
string(JSON count LENGTH "${out}" 0 records)
expect("--json: ${count} records" count EQUAL 8)

run(status out err ${DUMP} ${sample})
expect("text on the sample: exit ${status}" status EQUAL 0)
string(FIND "${out}" "Lancia Stratos" at)
expect("text output lacks the car: ${out}" NOT at EQUAL -1)
# The caption is the window's: the file's name after its folders, while the
# block's first line is the path as given. Natively an absolute path gave
# the whole path here; tarvik-dump.exe cuts at backslashes only, as the
# window does, and is given a path with slashes here, so this is for the
# native build.
if(NOT EMULATOR)
  string(FIND "${out}" "${sample}\n  Caption:              Tarvik : [sample.rpl]\n" at)
  expect("text on the sample: the caption is not the window's: ${out}" at EQUAL 0)
endif()
run(status out err ${DUMP} --csv ${sample})
expect("--csv on the sample: exit ${status}: ${err}" status EQUAL 0)
string(FIND "${out}" "File,Track,Driver,Car,Direction,Laps," at)
expect("--csv: no header row: ${out}" at EQUAL 0)
string(FIND "${out}" "Schwarzwald,M.Keller,Lancia Stratos,Forward,3," at)
expect("--csv: no row for the sample: ${out}" NOT at EQUAL -1)

# --csv-raw: the same row, for the sample's texts start no formula.
set(csv_out "${out}")
run(status out err ${DUMP} --csv-raw ${sample})
expect("--csv-raw on the sample: exit ${status}: ${err}" status EQUAL 0)
expect("--csv-raw differs from --csv on the sample: ${out}" out STREQUAL csv_out)

run(status out err ${DUMP} --diff ${sample} ${sample})
expect("--diff of the sample with itself: exit ${status}, want 0: ${err}" status EQUAL 0)
run(status out err ${DUMP} --diff ${sample} ${COMMITTED_SAMPLE})
expect("--diff of two copies: exit ${status}, want 0: ${err}" status EQUAL 0)
run(status out err ${DUMP} --diff ${sample} ${WORK}/nothere.rpl)
expect("--diff with a missing file: exit ${status}, want 2" status EQUAL 2)
string(FIND "${err}" "No such file or directory" at)
expect("--diff with a missing file: message was: ${err}" NOT at EQUAL -1)

# --fields: the byte ranges, from offset 0 to 4583.
run(status out err ${DUMP} --fields --json ${sample})
expect("--fields --json on the sample: exit ${status}: ${err}" status EQUAL 0)
string(JSON count LENGTH "${out}" 0 ranges)
math(EXPR last "${count} - 1")
string(JSON offset GET "${out}" 0 ranges ${last} offset)
string(JSON size GET "${out}" 0 ranges ${last} size)
math(EXPR end "${offset} + ${size}")
expect("--fields --json: the ranges end at ${end}" end EQUAL 4583)
run(status out err ${DUMP} --fields ${sample})
expect("--fields on the sample: exit ${status}: ${err}" status EQUAL 0)
string(FIND "${out}" "     92 0x05C    12  Track                 text12      value \"Forest\"; shown \"Schwarzwald\"\n" at)
expect("--fields: no Track range: ${out}" NOT at EQUAL -1)

# A folder: its one replay.
run(status out err ${DUMP} --json ${WORK})
expect("--json of the folder: exit ${status}: ${err}" status EQUAL 0)
string(JSON count LENGTH "${out}")
expect("--json of the folder: ${count} objects, want 1" count EQUAL 1)
string(JSON track GET "${out}" 0 track)
expect("--json of the folder: track is '${track}'" track STREQUAL "Schwarzwald")

# A name in other scripts goes in and comes out as given (UTF-8).
set(named "${WORK}/Жук é €.rpl")
file(COPY_FILE ${sample} "${named}")
run(status out err ${DUMP} "${named}")
expect("a non-ASCII name: exit ${status}: ${err}" status EQUAL 0)
string(FIND "${out}" "${named}\n" at)
expect("a non-ASCII name is not printed as given: ${out}" at EQUAL 0)
run(status out err ${DUMP} --json "${named}")
string(JSON file GET "${out}" 0 file)
expect("a non-ASCII name in JSON is '${file}'" file STREQUAL "${named}")
file(REMOVE "${named}")

# The sample and the committed sample are copies: one replay on one board,
# named by the first of the two in natural order.
run(status out err ${DUMP} --copies --json ${sample} ${COMMITTED_SAMPLE})
expect("--copies of the two samples: exit ${status}: ${err}" status EQUAL 0)
string(JSON copies LENGTH "${out}" 0 files)
expect("--copies of the two samples: ${out}" copies EQUAL 2)
run(status out err ${DUMP} --records --json ${sample} ${COMMITTED_SAMPLE})
expect("--records of the two samples: exit ${status}: ${err}" status EQUAL 0)
string(JSON track GET "${out}" 0 track)
string(JSON replays GET "${out}" 0 replays)
string(JSON holders LENGTH "${out}" 0 records 0 replays)
expect("--records of the two samples: ${out}"
  track STREQUAL "Schwarzwald" AND replays EQUAL 1 AND holders EQUAL 1)

run(status out err ${DUMP} --help)
expect("--help: exit ${status}" status EQUAL 0)
foreach(option --json --csv --csv-raw --diff --records --copies --fields --recursive --version "Exit status")
  string(FIND "${out}" "${option}" at)
  expect("--help does not name ${option}" NOT at EQUAL -1)
endforeach()
message(STATUS "tarvik-dump command line: all checks passed")
