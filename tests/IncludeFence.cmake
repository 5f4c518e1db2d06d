# The include fence between the layers, tested: a file compiled as part of a layer that
# includes a header of a layer it must not see fails, and fails because that header is not
# found (so a fence test does not pass on some other compile error).
function(orlith_fence_test layer header)
    string(MAKE_C_IDENTIFIER "${layer}_${header}" id)
    set(source ${CMAKE_CURRENT_BINARY_DIR}/include-fence/${id}.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "#include \"${header}\"\n")
    add_library(fence_${id} OBJECT EXCLUDE_FROM_ALL ${source})
    # Exactly the layer's include root and what its libraries bring, not the tests' src/.
    # Not linked to the layer: the test needs its paths, not a build of it (which, with the
    # Qt layers' code generators, can outlast the time limit on a busy machine).
    set_target_properties(fence_${id} PROPERTIES
        INCLUDE_DIRECTORIES "$<TARGET_PROPERTY:${layer},INCLUDE_DIRECTORIES>")
    add_test(NAME fence_${id}
        COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target fence_${id})
    string(REPLACE "." "\\." pattern "${header}")
    set_tests_properties(fence_${id} PROPERTIES
        PASS_REGULAR_EXPRESSION "${pattern}'?:? (No such file|file not found)"
        RESOURCE_LOCK build_tree TIMEOUT 120)
endfunction()

# One header of a higher layer per boundary, each from a layer that must not see it.
orlith_fence_test(orlith_media core/Text.h)
orlith_fence_test(orlith_core store/Registry.h)
orlith_fence_test(orlith_store alerts/AlertCenter.h)
orlith_fence_test(orlith_alerts scan/FtpClient.h)
orlith_fence_test(orlith_scan exchange/ExportEvents.h)
orlith_fence_test(orlith_exchange engine/Orlith.h)
orlith_fence_test(orlith_engine models/ModelsView.h)
orlith_fence_test(orlith_models ui/main/MainWindow.h)
orlith_fence_test(orlith_models cli/CliCommands.h)
orlith_fence_test(orlith_ui_controls ui/dialogs/DialogKeys.h)
orlith_fence_test(orlith_ui_controls engine/Orlith.h)
orlith_fence_test(orlith_ui_dialogs ui/main/MainWindow.h)
orlith_fence_test(orlith_ui_dialogs models/ModelsView.h)
orlith_fence_test(orlith_ui app/OrlithApp.h)
orlith_fence_test(orlith_ui cli/CliCommands.h)
orlith_fence_test(orlithctl_lib ui/main/MainWindow.h)
orlith_fence_test(orlithctl_lib models/ModelsView.h)
orlith_fence_test(orlith_app cli/CliCommands.h)
orlith_fence_test(orlith_app_switches ui/main/MainWindow.h)
