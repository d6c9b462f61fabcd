# Build helpers shared by every module: warnings, sanitizers, tests, fuzz targets, Qt-free checks.

# The shared corpus stands beside the checkout (../shared/corpus); a worktree one folder deeper
# (wt/<name>) finds it one level further up. $KVQ_CORPUS_DIR names it outright.
set(_kvq_corpus "${CMAKE_SOURCE_DIR}/../shared/corpus")
if(DEFINED ENV{KVQ_CORPUS_DIR})
    set(_kvq_corpus "$ENV{KVQ_CORPUS_DIR}")
elseif(NOT EXISTS "${_kvq_corpus}" AND EXISTS "${CMAKE_SOURCE_DIR}/../../shared/corpus")
    set(_kvq_corpus "${CMAKE_SOURCE_DIR}/../../shared/corpus")
endif()
cmake_path(NORMAL_PATH _kvq_corpus)
set(KVQ_CORPUS_DIR "${_kvq_corpus}" CACHE PATH "Real files nobody here wrote")
if(NOT EXISTS "${KVQ_CORPUS_DIR}" AND EXISTS "${_kvq_corpus}")
    # A build folder configured before the corpus was found there.
    set(KVQ_CORPUS_DIR "${_kvq_corpus}" CACHE PATH "Real files nobody here wrote" FORCE)
endif()

add_library(kvq_options INTERFACE)
target_compile_options(kvq_options INTERFACE -Wall -Wextra -Wno-unused-parameter)
# The stricter set every target meets. -Wuseless-cast is GCC's alone; clang's -Wconversion also
# takes in the sign conversions, which GCC leaves out for C++, so clang is held to the same set.
target_compile_options(kvq_options INTERFACE
    -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual -Wimplicit-fallthrough -Wold-style-cast
    -Wconversion)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(kvq_options INTERFACE -Wuseless-cast)
elseif(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    target_compile_options(kvq_options INTERFACE -Wno-sign-conversion)
endif()
# GCC 12 warns falsely about std::string's "literal" + string (its bug 105651).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(kvq_options INTERFACE -Wno-restrict)
endif()
if(KVQ_WERROR)
    target_compile_options(kvq_options INTERFACE -Werror)
endif()
if(KVQ_UNITY)
    set(CMAKE_UNITY_BUILD ON)
    set(CMAKE_UNITY_BUILD_BATCH_SIZE ${KVQ_UNITY_BATCH})
    # A batch includes its sources, so GCC takes a test's fixture in an unnamed namespace for one
    # declared in a header, which it warns about; in a source file it is what the fixture should be.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        target_compile_options(kvq_options INTERFACE -Wno-subobject-linkage)
    endif()
endif()
if(KVQ_SANITIZE)
    # Beyond "undefined": a NaN or huge float cast to an integer and an integer division by zero
    # (clang counts both in "undefined"; named so that no toolchain leaves them out).
    set(_kvq_sanitizers address,undefined,float-cast-overflow,integer-divide-by-zero)
    target_compile_options(kvq_options INTERFACE
        -fsanitize=${_kvq_sanitizers} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_link_options(kvq_options INTERFACE -fsanitize=${_kvq_sanitizers})
endif()
if(KVQ_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "KVQ_FUZZ needs clang (CC=clang CXX=clang++)")
    endif()
    target_compile_options(kvq_options INTERFACE -fsanitize=fuzzer-no-link)
endif()

# A Qt-free target fails to configure when anything links it to Qt.
function(kvq_qt_free target)
    cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY \"${CMAKE_SOURCE_DIR}\" CALL _kvq_check_qt_free ${target})")
endfunction()
function(_kvq_check_qt_free target)
    get_target_property(libs ${target} LINK_LIBRARIES)
    get_target_property(ilibs ${target} INTERFACE_LINK_LIBRARIES)
    foreach(lib IN LISTS libs ilibs)
        if(lib MATCHES "^Qt6::|^Qt::")
            message(FATAL_ERROR "${target} must not link Qt, but links ${lib}")
        endif()
        if(TARGET ${lib} AND NOT lib STREQUAL target)
            get_target_property(type ${lib} TYPE)
            if(NOT type STREQUAL "INTERFACE_LIBRARY")
                get_target_property(sublibs ${lib} LINK_LIBRARIES)
                foreach(sub IN LISTS sublibs)
                    if(sub MATCHES "^Qt6::|^Qt::")
                        message(FATAL_ERROR "${target} must not link Qt, but ${lib} links ${sub}")
                    endif()
                endforeach()
            endif()
        endif()
    endforeach()
endfunction()

# Where interface tests save pictures of windows and printed pages (testing/WindowShots.h).
set(KVQ_SCREENSHOT_DIR "${CMAKE_BINARY_DIR}/screenshots")

# kvq_add_test(NAME <exe> SOURCES <files...> LIBS <targets...> [QT])
# One GoogleTest executable; every test case becomes a CTest test. An interface test (QT, or one
# that links the interface test support kvq_ui_testing) gets that support and the screenshots
# folder, is labelled "ui" and is built by kvq_ui_test_targets, so that the interface tests alone
# can be built and run (under the sanitizers in CI).
# Qt-free tests are labelled "core" and built by kvq_core_test_targets, fuzz targets by
# kvq_fuzz_targets, so that one sanitizer build serves all three without building the programs.
foreach(_kvq_group IN ITEMS kvq_ui_test_targets kvq_core_test_targets kvq_fuzz_targets)
    if(NOT TARGET ${_kvq_group})
        add_custom_target(${_kvq_group})
    endif()
endforeach()
function(kvq_add_test)
    cmake_parse_arguments(T "QT" "NAME" "SOURCES;LIBS" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} kvq_testing GTest::gtest GTest::gtest_main kvq_options)
    target_compile_definitions(${T_NAME} PRIVATE KVQ_CORPUS_DIR="${KVQ_CORPUS_DIR}")
    set(labels core)
    if(T_QT OR "kvq_ui_testing" IN_LIST T_LIBS)
        set(labels ui)
        target_link_libraries(${T_NAME} PRIVATE kvq_ui_testing)
        target_compile_definitions(${T_NAME} PRIVATE KVQ_SCREENSHOT_DIR="${KVQ_SCREENSHOT_DIR}")
        add_dependencies(kvq_ui_test_targets ${T_NAME})
    else()
        add_dependencies(kvq_core_test_targets ${T_NAME})
    endif()
    gtest_discover_tests(${T_NAME} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 120 LABELS ${labels})
endfunction()

# kvq_test_timeout(SECONDS <s> TESTS <Suite.Test...>)
# A limit of their own for tests of this folder whose size is the point (many runs, a large
# table) and that take far longer than the rest under the sanitizers: set once CTest has listed
# the executables' tests, so call it after their kvq_add_test.
function(kvq_test_timeout)
    cmake_parse_arguments(L "" "SECONDS" "TESTS" ${ARGN})
    string(MD5 key "${L_SECONDS};${L_TESTS}")
    set(file "${CMAKE_CURRENT_BINARY_DIR}/kvq_timeout_${key}.cmake")
    set(content "")
    foreach(test IN LISTS L_TESTS)
        string(APPEND content "set_tests_properties(\"${test}\" PROPERTIES TIMEOUT ${L_SECONDS})\n")
    endforeach()
    file(WRITE "${file}" "${content}")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${file}")
endfunction()

# kvq_add_fuzzer(NAME <exe> SOURCES <files...> LIBS <targets...> [SEEDS <dirs or files...>])
# Built only with KVQ_FUZZ; runs for KVQ_FUZZ_SECONDS as a CTest test labelled "fuzz". One input
# that runs longer than _kvq_fuzz_input_seconds is reported as a hang: the largest seeds take some
# seconds under the sanitizers on an idle machine, so the limit leaves room for a machine whose
# every core is busy (libFuzzer counts time on the clock, not the processor).
set(_kvq_fuzz_input_seconds 60)
function(kvq_add_fuzzer)
    cmake_parse_arguments(F "" "NAME" "SOURCES;LIBS;SEEDS" ${ARGN})
    if(NOT KVQ_FUZZ)
        return()
    endif()
    add_executable(${F_NAME} ${F_SOURCES})
    target_link_libraries(${F_NAME} PRIVATE ${F_LIBS} kvq_options)
    target_link_options(${F_NAME} PRIVATE -fsanitize=fuzzer)
    add_dependencies(kvq_fuzz_targets ${F_NAME})
    set(work ${CMAKE_CURRENT_BINARY_DIR}/${F_NAME}.corpus)
    set(seeds "")
    foreach(seed IN LISTS F_SEEDS)
        if(EXISTS ${seed})
            list(APPEND seeds ${seed})
        endif()
    endforeach()
    add_test(NAME fuzz.${F_NAME}
        COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=1
            sh -c "mkdir -p '${work}' && exec \"$0\" -max_total_time=${KVQ_FUZZ_SECONDS} -rss_limit_mb=2048 -timeout=${_kvq_fuzz_input_seconds} -print_final_stats=1 '${work}' \"$@\""
            $<TARGET_FILE:${F_NAME}> ${seeds})
    set_tests_properties(fuzz.${F_NAME} PROPERTIES LABELS fuzz TIMEOUT 600)
endfunction()
