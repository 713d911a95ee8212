# cmake -DBZIP2=PROGRAM -DIN=FILE.bz2 -DOUT=FILE -P decompress.cmake
# Writes through a temporary file, so a failed run leaves no half file behind.
execute_process(COMMAND "${BZIP2}" -dc "${IN}" OUTPUT_FILE "${OUT}.part" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  file(REMOVE "${OUT}.part")
  message(FATAL_ERROR "bzip2 -dc ${IN} failed: ${rc}")
endif()
file(RENAME "${OUT}.part" "${OUT}")
