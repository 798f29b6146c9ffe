# A library shows its users its own headers and no others: each header it lists is linked into a
# folder of the library's own, under the name a source includes ("charger/serial_link.h"), and
# that folder is the library's public include path. A source that includes a header of a library
# it does not link then fails to compile instead of building by accident.
function(velmora_library_headers target)
    set(root ${CMAKE_BINARY_DIR}/headers/${target})
    # Start afresh, so a header that moved to another library is no longer found here.
    file(REMOVE_RECURSE ${root})
    get_target_property(sources ${target} SOURCES)
    foreach(source IN LISTS sources)
        if(source MATCHES "\\.h$")
            cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
                OUTPUT_VARIABLE header)
            cmake_path(RELATIVE_PATH header BASE_DIRECTORY ${PROJECT_SOURCE_DIR}/src
                OUTPUT_VARIABLE name)
            cmake_path(GET name PARENT_PATH folder)
            file(MAKE_DIRECTORY ${root}/${folder})
            file(CREATE_LINK ${header} ${root}/${name} SYMBOLIC)
        endif()
    endforeach()
    get_target_property(type ${target} TYPE)
    if(type STREQUAL INTERFACE_LIBRARY)
        target_include_directories(${target} INTERFACE ${root})
    else()
        target_include_directories(${target} PUBLIC ${root})
    endif()
endfunction()
