# suite_add_resources(out_var script.rc MODULE_NAME [PROGRAM])
# Compiles a resource script with tools/rc into a C++ source (its name goes
# to out_var) that a module lists among its sources; the resources register
# themselves under MODULE_NAME when the module loads. PROGRAM also makes them
# the program's own (module handle 0). Files next to the script (bitmaps,
# icons, data) count as its inputs.
function(suite_add_resources out_var rc_file module_name)
  cmake_parse_arguments(R "PROGRAM" "" "" ${ARGN})
  get_filename_component(base ${rc_file} NAME_WE)
  get_filename_component(dir ${rc_file} DIRECTORY)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${base}_resources.cpp)
  set(flags -n ${module_name})
  if(R_PROGRAM)
    list(APPEND flags -p)
  endif()
  file(GLOB inputs CONFIGURE_DEPENDS ${dir}/*)
  add_custom_command(OUTPUT ${out}
    COMMAND rc ${flags} -o ${out} ${rc_file}
    DEPENDS rc ${inputs}
    COMMENT "Compiling resources ${base}.rc"
    VERBATIM)
  set(${out_var} ${out} PARENT_SCOPE)
endfunction()
