# Writes a manual page from its roff source: the version and the data folder
# go in, and for zarnex-cli the program's own help texts, so the page lists
# exactly the options of the program it was built with.
#   cmake -DSOURCE=... -DOUTPUT=... -DVERSION=... -DDATA_DIR=... [-DCLI=zarnex-cli] -P
set(ZARNEX_VERSION ${VERSION})
set(ZARNEX_DATA_DIR ${DATA_DIR})
set(ZARNEX_HELP "")
if(CLI)
    foreach(topic overview number date tag individual)
        if(topic STREQUAL "overview")
            set(args help)
            set(heading "Overview")
        else()
            set(args help ${topic})
            set(heading "zarnex\\-cli help ${topic}")
        endif()
        execute_process(COMMAND ${CLI} ${args} OUTPUT_VARIABLE text RESULT_VARIABLE rc
                        ENCODING UTF-8)
        if(NOT rc EQUAL 0)
            message(FATAL_ERROR "${CLI} ${args} failed (${rc})")
        endif()
        # Roff reads a backslash as an escape and a line starting with a dot
        # or an apostrophe as a request.
        string(REPLACE "\\" "\\e" text "${text}")
        string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
        string(APPEND ZARNEX_HELP ".SS ${heading}\n.nf\n${text}\n.fi\n")
    endforeach()
endif()
configure_file(${SOURCE} ${OUTPUT} @ONLY)
