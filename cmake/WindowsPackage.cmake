# The files of the Windows game as its installer and its portable zip hold them: the program and
# its runtime (WindowsRuntime.cmake), installed as the component "windows_package", which
# scripts/windows/package stages with `cmake --install <build> --component windows_package`. The
# licences are added there, from the Debian packages the files come from.
include(${CMAKE_CURRENT_LIST_DIR}/WindowsRuntime.cmake)

install(TARGETS vurmalo RUNTIME DESTINATION . COMPONENT windows_package)
vurmalo_windows_runtime(vurmalo_package_files vurmalo_package_destinations)
foreach(file destination IN ZIP_LISTS vurmalo_package_files vurmalo_package_destinations)
    install(FILES "${file}" DESTINATION "${destination}" COMPONENT windows_package)
endforeach()
