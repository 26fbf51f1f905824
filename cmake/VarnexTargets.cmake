# Helpers shared by the subsystem folders, the plug-in targets and the tests.

set(VARNEX_JUCE_MODULES
    juce::juce_core
    juce::juce_events
    juce::juce_data_structures
    juce::juce_graphics
    juce::juce_gui_basics
    juce::juce_gui_extra
    juce::juce_audio_basics
    juce::juce_audio_devices
    juce::juce_audio_processors)

# A static library holding one compiled copy of the JUCE modules. Its include directories and
# compile definitions are re-exported, but the module sources are not, so nothing that links it
# compiles JUCE again. Extra compile definitions (for example plug-in hosting) may follow the name.
function(varnex_add_juce_library name)
    add_library(${name} STATIC)
    target_link_libraries(${name}
        PRIVATE ${VARNEX_JUCE_MODULES}
        PUBLIC juce::juce_recommended_config_flags)
    target_compile_definitions(${name}
        PUBLIC
            JUCE_WEB_BROWSER=0
            JUCE_USE_CURL=0
            JUCE_VST3_CAN_REPLACE_VST2=0
            JUCE_DISPLAY_SPLASH_SCREEN=0
            JUCE_REPORT_APP_USAGE=0
            JUCE_MODAL_LOOPS_PERMITTED=0
            ${ARGN}
        INTERFACE
            $<TARGET_PROPERTY:${name},COMPILE_DEFINITIONS>)
    target_include_directories(${name} INTERFACE $<TARGET_PROPERTY:${name},INCLUDE_DIRECTORIES>)
    if(TARGET juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
        # Debian's JUCE decodes images with the system's libpng and libjpeg.
        target_link_libraries(${name} PUBLIC juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
    endif()
endfunction()

# One static library per subsystem folder: every .cpp of the folder (and of its subfolders, which
# sort the classes by role), linked to the folders below it.
# Sources include each other folder-qualified ("model/DSI_Program.h") from the project root.
function(varnex_add_subsystem name)
    cmake_parse_arguments(A "" "" "DEPENDS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
    if(NOT sources)
        # A folder whose classes have not arrived yet still gives a library to link against.
        set(sources "${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp")
        file(WRITE "${sources}" "")
    endif()
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${name}
        PUBLIC ${A_DEPENDS} varnex_juce
        PRIVATE juce::juce_recommended_warning_flags)
endfunction()
