# Each library publishes the headers it lists, and only those, under an
# include root of its own in the build folder (a link per header, at the
# header's path from the source root). A file therefore finds a header only
# when its target links the library that publishes it: an include that climbs
# a layer fails to compile with "No such file or directory". No include
# directory is ever set at the source root.
#
# zentrope_headers(TARGET [PRIVATE] HEADER...)
#   Headers are given relative to the calling folder. PRIVATE headers are seen
#   by the target's own sources only; the others also by whatever links it.
function(zentrope_headers target)
    set(headers ${ARGN})
    set(scope PUBLIC)
    list(GET headers 0 first)
    if(first STREQUAL "PRIVATE")
        set(scope PRIVATE)
        list(REMOVE_AT headers 0)
    endif()
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
        set(scope INTERFACE)
    endif()

    string(TOLOWER ${scope} kind)
    set(root ${CMAKE_BINARY_DIR}/include/${target}/${kind})
    # Start afresh, so that a header taken off the list is gone from the root.
    file(REMOVE_RECURSE ${root})
    foreach(header ${headers})
        set(source ${CMAKE_CURRENT_SOURCE_DIR}/${header})
        if(NOT EXISTS ${source})
            message(FATAL_ERROR "${target} lists the header ${header}, which does not exist")
        endif()
        file(RELATIVE_PATH published ${CMAKE_SOURCE_DIR} ${source})
        get_filename_component(folder ${root}/${published} DIRECTORY)
        file(MAKE_DIRECTORY ${folder})
        file(CREATE_LINK ${source} ${root}/${published} SYMBOLIC)
    endforeach()
    target_include_directories(${target} ${scope} ${root})
endfunction()
