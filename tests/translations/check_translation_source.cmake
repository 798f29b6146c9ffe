# Runs lupdate on a copy of a translation source, as update_translations would on the file
# itself, and has the checker compare the two.
#   cmake -DLUPDATE=... -DCHECKER=... -DTS=... -DSOURCES_LIST=... -DWORK=... -P this file
file(MAKE_DIRECTORY ${WORK})
get_filename_component(name ${TS} NAME)
set(copy ${WORK}/${name})
file(COPY_FILE ${TS} ${copy})
# Texts that left the code stay in the copy, marked vanished, for the checker to name.
execute_process(COMMAND ${LUPDATE} -silent -locations none @${SOURCES_LIST} -ts ${copy}
    RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "lupdate failed on ${copy}")
endif()
execute_process(COMMAND ${CHECKER} ${TS} ${copy} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${name} is not complete")
endif()
