# The Debian package of the suite: cpack -G DEB in the build folder makes kvq_<version>_<arch>.deb,
# installing under /usr, its dependencies computed from the binaries by dpkg-shlibdeps, with the
# maintainer scripts of debian/ and Kinora's machine-wide "Exe" as a configuration file.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kvq)
set(CPACK_PACKAGE_VERSION 1.0.0)
set(CPACK_PACKAGE_VENDOR KVQ)
set(CPACK_PACKAGE_CONTACT "KVQ <support@example.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "gait-analysis suite: viewer, editor, averaging, converter, finder")
# The long description: CPack puts the summary first and indents the lines.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Desktop tools for gait-analysis data: Kinora views C3D motion-capture files,
DST/GCD gait-cycle files and PRM parameter files; Stavlo edits DST/GCD files;
Gaitsmith averages GCD files and exports their variables; Strideko converts
spreadsheet exports into GCD files; Seekwell finds C3D files by filter lines.

Kestrum, a C3D library that programs and scripts create as an automation
object, comes with the Python package kvq_com.")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.example.com/varnholt/")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Dependencies from the binaries; the private libraries are found in the package itself.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/platform/com ${CMAKE_BINARY_DIR}/kestrum)
# The Python package's extension module is built for this python3 (and its numpy).
execute_process(COMMAND ${KVQ_PYTHON_EXECUTABLE} -c
        "import sys; print('%d.%d' % sys.version_info[:2]); print('%d.%d' % (sys.version_info[0], sys.version_info[1] + 1))"
    OUTPUT_VARIABLE _kvq_python_versions OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(_kvq_python_versions)
    string(REPLACE "\n" ";" _kvq_python_versions "${_kvq_python_versions}")
    list(GET _kvq_python_versions 0 _kvq_python_this)
    list(GET _kvq_python_versions 1 _kvq_python_next)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS
        "python3 (>= ${_kvq_python_this}), python3 (<< ${_kvq_python_next}), python3-numpy")
endif()
# The module is built against numpy's C interface: the package needs a numpy of the same ABI
# (Debian's python3-numpy provides python3-numpy-abiN).
execute_process(COMMAND dpkg-query -W "-f=\${Provides}" python3-numpy
    OUTPUT_VARIABLE _kvq_numpy_provides ERROR_QUIET)
if(_kvq_numpy_provides MATCHES "(python3-numpy-abi[0-9]+)")
    string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", ${CMAKE_MATCH_1}")
endif()
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, desktop-file-utils, shared-mime-info")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${CMAKE_CURRENT_SOURCE_DIR}/debian/postinst
    ${CMAKE_CURRENT_SOURCE_DIR}/debian/prerm
    ${CMAKE_CURRENT_SOURCE_DIR}/debian/postrm
    ${CMAKE_CURRENT_SOURCE_DIR}/debian/conffiles)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
