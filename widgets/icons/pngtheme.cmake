# Draws the bundled SVG icon themes as PNGs, for a toolkit built without its SVG
# plugin (the Windows build): the same names and folders, so the theme lookup is
# unchanged. Run with -DSOURCE_QRC=... -DOUT_DIR=... -DRSVG=...
file(READ ${SOURCE_QRC} qrc)
get_filename_component(source_dir ${SOURCE_QRC} DIRECTORY)
string(REGEX MATCHALL "<file[^>]*>[^<]+</file>" entries "${qrc}")
set(out "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/icons\">\n")
foreach(entry IN LISTS entries)
    string(REGEX REPLACE "<file[^>]*>([^<]+)</file>" "\\1" path "${entry}")
    string(REGEX MATCH "alias=\"[^\"]+\"" alias "${entry}")
    if(path MATCHES "\\.svg$")
        string(REGEX REPLACE "\\.svg$" ".png" png "${path}")
        # A folder named by its size is drawn for that size; the scalable one
        # for the largest its theme gives it.
        if(path MATCHES "/([0-9]+)/[^/]+$")
            set(size ${CMAKE_MATCH_1})
        else()
            set(size 48)
        endif()
        # Twice as large, so a screen at twice the density still gets a
        # picture drawn for it, shrunk rather than blown up.
        math(EXPR scaled "${size} * 2")
        get_filename_component(dir ${OUT_DIR}/${png} DIRECTORY)
        file(MAKE_DIRECTORY ${dir})
        execute_process(COMMAND ${RSVG} -w ${scaled} -h ${scaled} -o ${OUT_DIR}/${png} ${source_dir}/${path}
                        RESULT_VARIABLE failed)
        if(failed)
            message(FATAL_ERROR "cannot draw ${path}")
        endif()
        string(APPEND out "    <file alias=\"${png}\">${OUT_DIR}/${png}</file>\n")
    else()
        get_filename_component(absolute ${source_dir}/${path} ABSOLUTE)
        if(alias)
            string(APPEND out "    <file ${alias}>${absolute}</file>\n")
        else()
            string(APPEND out "    <file alias=\"${path}\">${absolute}</file>\n")
        endif()
    endif()
endforeach()
string(APPEND out "</qresource>\n</RCC>\n")
file(WRITE ${OUT_DIR}/icons.qrc "${out}")
