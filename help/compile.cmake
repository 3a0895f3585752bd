# Build step of ghelp.chm. chmcmd writes its output beside the project file and reads
# the files relative to it, so everything is copied into a work folder of the build
# first, the pictures are added to the project, and the result is copied out.
#   -DCHMCMD -DSOURCE_DIR -DWORK_DIR -DFILES=a|b -DIMAGES=images/x.png|... -DOUTPUT
string(REPLACE "|" ";" files "${FILES}")
string(REPLACE "|" ";" images "${IMAGES}")

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/images)
foreach(name IN LISTS files images)
  file(COPY_FILE ${SOURCE_DIR}/${name} ${WORK_DIR}/${name})
endforeach()

# The project is Big5 text: its bytes go through unchanged.
file(READ ${SOURCE_DIR}/ghelp.hhp project)
foreach(image IN LISTS images)
  string(APPEND project "${image}\n")
endforeach()
file(WRITE ${WORK_DIR}/ghelp.hhp "${project}")

execute_process(COMMAND ${CHMCMD} --no-html-scan ghelp.hhp
  WORKING_DIRECTORY ${WORK_DIR}
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
if(NOT result EQUAL 0 OR NOT EXISTS ${WORK_DIR}/ghelp.chm)
  message(FATAL_ERROR "chmcmd could not compile the manual (${result}):\n${output}")
endif()
get_filename_component(output_dir ${OUTPUT} DIRECTORY)
file(MAKE_DIRECTORY ${output_dir})
file(COPY_FILE ${WORK_DIR}/ghelp.chm ${OUTPUT})
