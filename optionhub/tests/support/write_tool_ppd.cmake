# Writes the PPD the queue setup tool generates for one model (Queuesetup
# -ppdgen MODEL) to OUTPUT, with the tool reading INSTALL_DIR and every
# other folder of the suite below a scratch root that is removed after.
#   cmake -DPROGRAM=... -DMODEL=... -DINSTALL_DIR=... -DOUTPUT=... -P write_tool_ppd.cmake
set(root "${OUTPUT}.root")
file(REMOVE_RECURSE "${root}")
file(MAKE_DIRECTORY "${root}")
set(ENV{KELVO_INSTALL_DIR} "${INSTALL_DIR}")
set(ENV{KELVO_ROOT} "${root}")
execute_process(COMMAND "${PROGRAM}" -ppdgen "${MODEL}"
                OUTPUT_FILE "${OUTPUT}.new" ERROR_VARIABLE errors RESULT_VARIABLE status)
file(REMOVE_RECURSE "${root}")
if(NOT status EQUAL 0)
  file(REMOVE "${OUTPUT}.new")
  message(FATAL_ERROR "Queuesetup -ppdgen \"${MODEL}\" failed (${status}): ${errors}")
endif()
file(RENAME "${OUTPUT}.new" "${OUTPUT}")
