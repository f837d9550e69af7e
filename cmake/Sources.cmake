# Every library takes the sources of its folders, so adding a class never means editing
# a build file. Windows (frm*) and their helpers build apart from the operations classes.
function(dirwarden_sources out)
  set(files)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
         ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.h)
    list(APPEND files ${found})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# Files of the window layer: windows, dialogs and widgets (named frm*, or under a gui/ folder).
function(dirwarden_split_windows all program windows)
  set(p)
  set(w)
  foreach(f IN LISTS ${all})
    get_filename_component(name ${f} NAME)
    if(name MATCHES "^frm" OR f MATCHES "/gui/")
      list(APPEND w ${f})
    else()
      list(APPEND p ${f})
    endif()
  endforeach()
  set(${program} ${p} PARENT_SCOPE)
  set(${windows} ${w} PARENT_SCOPE)
endfunction()
