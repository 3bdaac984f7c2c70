# Read by cpack before it builds the Debian package. Without dpkg-shlibdeps
# CPack would build a package that depends on nothing and report success,
# and without file(1) it cannot tell which files are binaries: either is an
# error that names the package to install.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(said "")
  set(missing "")
  foreach(tool_package_use
      "dpkg-shlibdeps|dpkg-dev|finds the libraries the games depend on"
      "file|file|tells the binaries among the files")
    string(REPLACE "|" ";" tool_package_use "${tool_package_use}")
    list(GET tool_package_use 0 tool)
    list(GET tool_package_use 1 package)
    list(GET tool_package_use 2 use)
    find_program(EIR_TOOL_${tool} ${tool})
    if(NOT EIR_TOOL_${tool})
      list(APPEND missing ${package})
      string(APPEND said "\n  ${tool} (Debian's ${package} package), which ${use}")
    endif()
  endforeach()
  if(missing)
    list(JOIN missing " " missing)
    message(FATAL_ERROR "The Debian package cannot be built without${said}\n"
      "Install what is missing with `sudo apt-get install ${missing}`, then run cpack again.")
  endif()
endif()
