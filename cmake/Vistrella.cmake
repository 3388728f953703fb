# Helpers shared by the source, test and benchmark folders.

# vistrella_add_library(<folder> DEPS <targets...>)
# Builds every .cpp/.h of src/<folder> into the static library vs_<folder>.
# New files are picked up on the next build without touching this file.
function(vistrella_add_library folder)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    file(GLOB_RECURSE _sources CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.h
        ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.ui
        ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.qrc)
    # Platform files are named *_win.cpp / *_unix.cpp; only the one for this platform is built.
    if(WIN32)
        list(FILTER _sources EXCLUDE REGEX "_unix\\.cpp$")
    else()
        list(FILTER _sources EXCLUDE REGEX "_win\\.cpp$")
    endif()
    if(NOT _sources)
        return()
    endif()
    add_library(vs_${folder} STATIC ${_sources})
    target_include_directories(vs_${folder} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/${folder} ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(vs_${folder} PUBLIC ${ARG_DEPS})
endfunction()

# vistrella_add_test(<name> SOURCES <files...> LIBS <targets...>)
# A QtTest executable run by CTest in a scratch home (see tests/run-test.sh).
function(vistrella_add_test name)
    cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} Qt5::Test)
    add_test(NAME ${name}
        COMMAND ${CMAKE_SOURCE_DIR}/tests/run-test.sh $<TARGET_FILE:${name}>)
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 300)
    endif()
    set_tests_properties(${name} PROPERTIES
        TIMEOUT ${ARG_TIMEOUT}
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TZ=UTC;LC_ALL=C.UTF-8;VISTRELLA_TEST_SOURCE_DIR=${CMAKE_SOURCE_DIR};VISTRELLA_TEST_BINARY_DIR=${CMAKE_BINARY_DIR}")
endfunction()

# vistrella_add_zone_run(<name> <zone>)
# Runs the test case <name> (made by vistrella_add_test) once more with the local time zone
# <zone>, as the CTest entry <name>_<last part of zone>, e.g. tst_comments_Asuncion.
function(vistrella_add_zone_run name zone)
    if(NOT TARGET ${name})
        return()
    endif()
    string(REGEX REPLACE "^.*/" "" _suffix "${zone}")
    string(REGEX REPLACE "[^A-Za-z0-9]" "_" _suffix "${_suffix}")
    add_test(NAME ${name}_${_suffix}
        COMMAND ${CMAKE_SOURCE_DIR}/tests/run-test.sh $<TARGET_FILE:${name}>)
    get_test_property(${name} TIMEOUT _timeout)
    set_tests_properties(${name}_${_suffix} PROPERTIES
        TIMEOUT ${_timeout}
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TZ=${zone};LC_ALL=C.UTF-8;VISTRELLA_TEST_SOURCE_DIR=${CMAKE_SOURCE_DIR};VISTRELLA_TEST_BINARY_DIR=${CMAKE_BINARY_DIR}")
endfunction()

# vistrella_add_dpi_run(<name> <dpi> [<test functions>...])
# Runs the test case <name> (made by vistrella_add_test), or only the given functions of it,
# once more with fonts at <dpi> dots per inch (QT_FONT_DPI), as the CTest entry <name>_<dpi>dpi.
function(vistrella_add_dpi_run name dpi)
    if(NOT TARGET ${name})
        return()
    endif()
    add_test(NAME ${name}_${dpi}dpi
        COMMAND ${CMAKE_SOURCE_DIR}/tests/run-test.sh $<TARGET_FILE:${name}> ${ARGN})
    get_test_property(${name} TIMEOUT _timeout)
    set_tests_properties(${name}_${dpi}dpi PROPERTIES
        TIMEOUT ${_timeout}
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_FONT_DPI=${dpi};TZ=UTC;LC_ALL=C.UTF-8;VISTRELLA_TEST_SOURCE_DIR=${CMAKE_SOURCE_DIR};VISTRELLA_TEST_BINARY_DIR=${CMAKE_BINARY_DIR}")
endfunction()
