# Where an installation puts the suite (cmake --install BUILD --prefix PREFIX, or the package):
#   bin/                         the five programs
#   lib/kvq/                     libkestrum.so and the component runtime libkvq_com.so (private:
#                                clients load them by path, through the classes store)
#   lib/python3/dist-packages/   the Python package kvq_com under /usr (Debian's python3 finds it
#                                there); lib/python3.X/dist-packages under any other prefix (where
#                                Debian's python3 looks under /usr/local)
#   share/kvq/<Program>/         the files shipped with each program (help pages, defaults)
#   share/applications, share/metainfo, share/mime/packages, share/icons/hicolor
#   etc/xdg/KVQ/Kinora.ini       Kinora's machine-wide "Exe" (/etc/xdg/KVQ/ under /usr)
# Every path inside the prefix is relative to it, so an installed prefix can be moved.
include(GNUInstallDirs)

set(KVQ_INSTALL_LIBDIR lib/kvq CACHE STRING "The private folder of Kestrum and the component runtime")
set(KVQ_INSTALL_SHAREDIR ${CMAKE_INSTALL_DATADIR}/kvq CACHE STRING "The folder of the shipped files")

# kvq_install_program(<target> [SHIPPED <files...>])
# The program into bin/, and the files it ships into share/kvq/<Program>/ (<Program> being the
# target's name with a capital, the name the program looks them up by).
function(kvq_install_program target)
    cmake_parse_arguments(P "" "" "SHIPPED" ${ARGN})
    install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    if(P_SHIPPED)
        string(SUBSTRING ${target} 0 1 first)
        string(SUBSTRING ${target} 1 -1 rest)
        string(TOUPPER ${first} first)
        install(FILES ${P_SHIPPED} DESTINATION ${KVQ_INSTALL_SHAREDIR}/${first}${rest})
    endif()
endfunction()

# kvq_install_private_library(<target>)
# A shared library into lib/kvq/, finding the others there.
function(kvq_install_private_library target)
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN")
    install(TARGETS ${target} LIBRARY DESTINATION ${KVQ_INSTALL_LIBDIR})
endfunction()

# kvq_install_python_package(<extension module target> <package folder name> <python files...>)
# The package with its extension module where the system's python3 finds it under the prefix.
# The folder depends on the prefix given at install time (/usr or another), so it is chosen by
# the install script; the module finds lib/kvq/ from lib/python3*/dist-packages/<package>/.
function(kvq_install_python_package module package)
    set(python_files ${ARGN})
    set(rpath "$ORIGIN/../../../kvq")
    # The build's run path is padded to this length, so that the install can set it in place.
    set_target_properties(${module} PROPERTIES INSTALL_RPATH "${rpath}")
    set(version "${Python3_VERSION_MAJOR}.${Python3_VERSION_MINOR}")
    set(code [=[
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
    set(_kvq_python_dir "${CMAKE_INSTALL_PREFIX}/lib/python3/dist-packages/@package@")
else()
    set(_kvq_python_dir "${CMAKE_INSTALL_PREFIX}/lib/python@version@/dist-packages/@package@")
endif()
file(INSTALL "$<TARGET_FILE:@module@>" @python_files@
    DESTINATION "${_kvq_python_dir}"
    PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
file(RPATH_SET FILE "$ENV{DESTDIR}${_kvq_python_dir}/$<TARGET_FILE_NAME:@module@>"
    NEW_RPATH "@rpath@")
if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND "@CMAKE_STRIP@" --strip-unneeded
        "$ENV{DESTDIR}${_kvq_python_dir}/$<TARGET_FILE_NAME:@module@>")
endif()
]=])
    list(TRANSFORM python_files PREPEND "\"")
    list(TRANSFORM python_files APPEND "\"")
    list(JOIN python_files " " python_files)
    string(CONFIGURE "${code}" code @ONLY)
    install(CODE "${code}")
endfunction()
